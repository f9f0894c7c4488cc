' SCREENINFO without its last arguments: the driver name's default is an
' empty string the library must neither free nor keep. Called more often
' than the library has temporary strings, so each call must give its
' temporary back.
dim as long w, h, d
dim as string drv
for i as long = 1 to 20000
  screeninfo w, h
next
print w; h
screeninfo w, h, d, , , , drv
print d; " "; drv
