' A right-nested chain holds more values than there are registers while
' IIF, ANDALSO and ORELSE branch at its innermost point, with a chain as
' deep on one side only: that side spills, and both sides must meet with
' every value where the rest of the chain reads it.
function f(byval x as integer) as integer
    return x * 3 + 1
end function
dim as integer a = 3, b = 5, c = 7, d = 11, e = 13, h = 17, k = 19
dim as integer arr(0 to 9) = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29}
dim as integer i
dim as double x = 1.5
for i = 0 to 3
    print (b*d + (c*k - (d*c + (e*h - (h*b + (k*e - (a*a + (b*d - (c*k + (d*c - (e*h + (h*b - (k*e + (a*a - (b*d + (c*k - iif(arr(i) > 4, (d*h + (e*b - (h*e + (k*a - (a*d + (b*k - (c*c + (d*h - (e*b + (h*e - (k*a + (a*d - arr(i))))))))))))), f(arr(i)))))))))))))))))))
    print (c*e + (d*a - (e*d + (h*k - (k*c + (a*h - (b*b + (c*e - (d*a + (e*d - (h*k + (k*c - (a*h + (b*b - (c*e + iif(arr(i) > 4, arr(i + 1), (e*k + (h*c - (k*h + (a*b - (b*e + (c*a - (d*d + (e*k - (h*c + (k*h - (a*b + (b*e - (c*a + (d*d - f(arr(i))))))))))))))))))))))))))))))))
    print (k*b + (a*e - (b*a + (c*d - (d*k + (e*c - (h*h + (k*b - (a*e + (b*a - (c*d + (d*k - (e*c + (h*h - ((arr(i) > 5) orelse (f(arr(i)) > 10 andalso (h*a + (k*d - (a*k + (b*c - (c*h + (d*b - (e*e + (h*a - (k*d + (a*k - arr(i+1))))))))))) > 0))))))))))))))))
    print (d*h + (e*b - (h*e + (k*a - (a*d + (b*k - (c*c + (d*h - (e*b + (h*e - (k*a + (a*d - (b*k + iif(i > 1, iif(i > 2, (c*e + (d*a - (e*d + (h*k - (k*c + (a*h - (b*b + (c*e - (d*a + i))))))))), f(i)), iif(i > 0, (a*c + (b*h - (c*b + (d*e - (e*a + (h*d - (k*k + (a*c - (b*h + (c*b - (d*e + arr(i)))))))))))), -1)))))))))))))))
    print x * a + (x * b - (x * c + iif(i mod 2 = 0, x * (e*k + (h*c - (k*h + (a*b - (b*e + (c*a - (d*d + (e*k - i)))))))), cdbl(f(i))) * x) / 4)
next
