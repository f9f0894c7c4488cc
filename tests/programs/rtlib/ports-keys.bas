' Port I/O fails with an illegal function call; MULTIKEY, GETMOUSE and
' SETMOUSE work without any graphics statement: no key down, no mouse.
dim as long x = 5, y = 5, r
print inp(&h60); err
r = getmouse(x, y)
print r; x; y
print multikey(1); setmouse(1, 1)
on error goto failed
out &h3c8, 1
print "not reached"
end
failed:
print "error"; err
