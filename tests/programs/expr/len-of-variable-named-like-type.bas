' LEN and SIZEOF of a variable named like its own TYPE (DIM t AS T; names are
' case-insensitive) measure the variable: LEN of its string members gives
' what they hold, as it does for a variable of another name, and a LEN
' operator of the TYPE is called.
type T
    a as string
    z as zstring * 10
    n as long
end type
type Counted
    k as long
end type
operator len(byref c as Counted) as integer
    return c.k * 2
end operator

dim t as T
t.a = "hello"
t.z = "hi"
dim q as T
q.a = "hello"
q.z = "hi"
print len(t.a); len(q.a)
print len(t.z); len(q.z)
print sizeof(t) = sizeof(q); sizeof(t.z); sizeof(t.n)

dim counted as Counted
counted.k = 21
print len(counted)
