	.intel_syntax noprefix

.section .text
.balign 16

.globl F
F:
.type F, @function
push ebp
mov ebp, esp
sub esp, 8
mov dword ptr [ebp-4], 0
.L_0004:
mov eax, dword ptr [ebp+8]
mov dword ptr [ebp-4], eax
.L_0005:
mov eax, dword ptr [ebp-4]
mov esp, ebp
pop ebp
ret
.size F, .-F
.balign 16

.globl TAKES
TAKES:
.type TAKES, @function
push ebp
mov ebp, esp
sub esp, 8
.L_0006:
.L_0007:
mov esp, ebp
pop ebp
ret
.size TAKES, .-TAKES
.balign 16

.globl FLAG
FLAG:
.type FLAG, @function
push ebp
mov ebp, esp
sub esp, 8
.L_0008:
.L_0009:
mov esp, ebp
pop ebp
ret
.size FLAG, .-FLAG
.balign 16

.globl VIAREF
VIAREF:
.type VIAREF, @function
push ebp
mov ebp, esp
sub esp, 8
.L_000A:
.L_000B:
mov esp, ebp
pop ebp
ret
.size VIAREF, .-VIAREF
.balign 16

.globl OLDER
OLDER:
.type OLDER, @function
push ebp
mov ebp, esp
sub esp, 8
.L_000C:
.L_000D:
mov esp, ebp
pop ebp
ret 4
.size OLDER, .-OLDER
.balign 16

.globl NOARGS
NOARGS:
.type NOARGS, @function
push ebp
mov ebp, esp
sub esp, 8
.L_000E:
.L_000F:
mov esp, ebp
pop ebp
ret
.size NOARGS, .-NOARGS
.balign 16

.globl BITS
BITS:
.type BITS, @function
push ebp
mov ebp, esp
sub esp, 8
.L_0010:
.L_0011:
mov esp, ebp
pop ebp
ret
.size BITS, .-BITS
.balign 16

.globl EITHER
EITHER:
.type EITHER, @function
push ebp
mov ebp, esp
sub esp, 8
.L_0012:
.L_0013:
mov esp, ebp
pop ebp
ret
.size EITHER, .-EITHER

.section .note.GNU-stack,"",@progbits
