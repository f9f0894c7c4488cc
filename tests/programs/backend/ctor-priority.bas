' Module constructors and destructors run in the order of their priorities
sub a constructor 200
  print "a"
end sub
sub b constructor 101
  print "b"
end sub
sub c destructor 150
  print "c"
end sub
print "main"
