' GOSUB waits for OPTION GOSUB in this dialect.
dim i as integer
gosub there
on i gosub there
return
option gosub
gosub there
on i gosub there, there
there:
return
