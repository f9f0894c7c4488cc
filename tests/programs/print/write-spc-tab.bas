' WRITE separates its items with commas; SPC and TAB move along the line.
write 1, 2
write
write -3.5
print spc(3); 1; tab(10); 2
print tab(5); 3
