' Methods called as statements through pointers (p->m()), virtual and not,
' and base fields named plainly and through THIS in a derived method
type Animal extends object
  legs as integer
  declare virtual sub speak()
end type
sub Animal.speak()
  print "..."
end sub
type Dog extends Animal
  declare sub speak() override
  declare sub show()
end type
sub Dog.speak()
  print "woof"; legs; this.legs
end sub
sub Dog.show()
  print "dog with"; legs
end sub
dim d as Dog
d.legs = 4
d.speak()
dim p as Animal ptr = @d
p->speak()
d.show
dim q as Dog ptr = @d
q->show()
