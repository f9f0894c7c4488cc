' configs: gcc-linux-x86_64 gas64-linux-x86_64 llvm-linux-x86_64 gcc-linux-x86_64-O2 llvm-linux-x86_64-O2
' (inline assembly in Intel syntax for x86-64)
' Inline assembly that writes the registers the compiler hands out, in a
' loop and between calls: the values the code keeps are where it reads
' them afterwards.
function f(byval x as long) as long
    return x * 3 + 1
end function
dim as long i, total, k = 7
dim as longint big = 1234567890123
for i = 1 to 4
    total += f(i) * k
    asm
        mov r11, -1
        mov r10, -2
        mov r8, -3
        mov r9, -4
        xor edx, edx
        xor ecx, ecx
    end asm
    total += i * k + f(total mod 100)
    big = big + total
next
print total; big; k
