' GOSUB, ON ... GOSUB and RESUME need another dialect; ON LOCAL ERROR needs a
' procedure; a refused ON statement is taken whole.
dim i as integer, s as string
gosub there
on i gosub there, there
resume next
on local error goto there
on s goto there
on i print there
on error gosub there
on i goto there, "x" + 1, there
on i goto there,
goto
there:
sub p()
    on local error goto 0
    return
end sub
