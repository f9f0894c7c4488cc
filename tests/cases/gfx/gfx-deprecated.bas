' The deprecated dialect takes GET and IMAGECREATE in their qb forms.
dim img as any ptr
screenres 32, 32, 32
img = imagecreate(8, 8)
get (0, 0)-(7, 7), img
put (8, 8), img, pset
