	.intel_syntax noprefix

.section .bss
.balign 4
	.lcomm	_ZN1N1WE,4
.balign 4
	.lcomm	_ZN1N1UE,4

.section .note.GNU-stack,"",@progbits
