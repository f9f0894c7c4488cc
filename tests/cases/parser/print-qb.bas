' LPRINT belongs to this dialect; errors show the line with a marker.
lprint "to the printer"; 1
lprint #1, 2
print using "##"; 1, 2
print tab(3) 1
