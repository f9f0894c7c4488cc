' With suffix rules a name made on first use inside a namespace while a
' variable of that name lives outside it is error 131 (it is still made)
DIM v AS INTEGER
NAMESPACE n
    DIM w AS INTEGER = v% + 1
    DIM u AS INTEGER = v! + 1
END NAMESPACE
