' DO WHILE, FOR over an array, WHILE with a step down, doubles in zones
dim i as integer
do while i < 3
  i += 1
loop
print i
dim arr(1 to 5) as integer
for i = 1 to 5: arr(i) = i * i: next
print arr(3); arr(5)
while i > 0: i -= 2: wend
print i
dim x as double = 1.5
print x * 2, x / 3
