dim x as integer
x = 1
gosub double_it
gosub double_it
print x
end
double_it:
    x = x * 2
    return
