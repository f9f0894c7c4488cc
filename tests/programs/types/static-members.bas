type T
	static count as integer
	const limit = 3
	x as integer
	declare sub bump()
	declare function total() as integer
end type

dim T.count as integer = 0

sub T.bump()
	T.count += 1
	this.x += T.limit
end sub

function T.total() as integer
	return T.count * 10 + limit
end function

dim v as T
v.bump()
v.bump()
print T.count
print T.limit
print v.limit
print v.x
print v.total()
T.count = 7
print T.count
