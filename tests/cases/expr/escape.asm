	.intel_syntax noprefix

.section .text
.balign 16
zq_ctor__escape:
.type zq_ctor__escape, @function
push ebp
mov ebp, esp
sub esp, 24
.L_0002:
mov dword ptr [ebp-12], 0
mov dword ptr [ebp-8], 0
mov dword ptr [ebp-4], 0
sub esp, 12
push 0
push 5
push offset Lt_0004
push -1
lea eax, [ebp-12]
push eax
call zq_StrInit
add esp, 32
mov dword ptr [ebp-24], 0
mov dword ptr [ebp-20], 0
mov dword ptr [ebp-16], 0
sub esp, 12
push 0
push 9
push offset Lt_0007
push -1
lea eax, [ebp-24]
push eax
call zq_StrInit
add esp, 32
sub esp, 12
lea eax, [ebp-24]
push eax
call zq_StrDelete
add esp, 16
sub esp, 12
lea eax, [ebp-12]
push eax
call zq_StrDelete
add esp, 16
.L_0003:
mov esp, ebp
pop ebp
ret
.size zq_ctor__escape, .-zq_ctor__escape

.section .rodata
.balign 4
Lt_0004:	.ascii	"a\\nb\0"
.balign 4
Lt_0007:	.ascii	"c\011de\\nf\0"

.section .ctors, "aw", @progbits
.int zq_ctor__escape

.section .note.GNU-stack,"",@progbits
