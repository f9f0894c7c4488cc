' A frame at or above the stack limit draws warning 24 naming the procedure.
sub huge()
    dim big(0 to 1048576) as longint
    big(1) = 1
end sub
sub fine()
    dim small(0 to 1000) as longint
    small(1) = 1
end sub
