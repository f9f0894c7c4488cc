' Under -exx reading or writing text through a null ZSTRING PTR or WSTRING
' PTR is runtime error 7 like any other null dereference (each case runs in
' a copy of this program); through a valid pointer the text is used, and
' taking the address of the dereference reads nothing.
dim zp as zstring ptr
dim wp as wstring ptr
dim buf as zstring * 8
dim r as long
select case command(1)
case "print" : print *zp
case "assign" : *zp = "x"
case "len" : r = len(*zp)
case "concat" : print "a" + *zp
case "wide" : print *wp
case ""
    zp = @buf
    *zp = "text"
    print *zp; len(*zp); " "; buf
    zp = 0
    print @(*zp) = 0
    dim kinds(4) as string = {"print", "assign", "len", "concat", "wide"}
    for i as long = 0 to 4
        r = shell(command(0) + " " + kinds(i) + " 2>&1")
        print kinds(i); r
    next
end select
