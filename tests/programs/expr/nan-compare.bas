' NaN compares false with everything, itself included, as a value and as
' the condition of an IF.
dim as double z = 0, n
n = z / z
dim as double one = 1
print "= "; (n = n); " <> "; (n <> n); " < "; (n < one); " > "; (n > one); " <= "; (n <= one); " >= "; (n >= one)
print "1= "; (one = n); " 1<> "; (one <> n); " 1< "; (one < n); " 1> "; (one > n)
if n = n then print "if-eq" else print "if-ne"
if n < one then print "if-lt" else print "if-not-lt"
if n > one then print "if-gt" else print "if-not-gt"
dim as single sn = n
print (sn = sn); (sn <> sn); (sn < 1); (sn >= 1)
