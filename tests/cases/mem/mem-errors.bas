' ERASE, SWAP, bounds, NEW, DELETE, PEEK and POKE refusing their operands.
dim y as const integer = 1
dim x as integer, s as string, a(1 to 2) as integer, p as any ptr, sh as short
erase x, a
swap s, x
swap y, x
print lbound(x)
p = new string * 5
p = new integer[5](1)
p = new integer[5]{1}
p = new string[2]{any}
delete x
delete p
print peek(s)
print peek(any, p)
poke sh, 1
poke p, 1, 2
