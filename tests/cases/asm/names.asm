	.intel_syntax noprefix

.section .bss
.balign 4
	.lcomm	EAX$sym,4
.balign 4
	.lcomm	XMM15,4
.balign 4
	.lcomm	MYSYM,4
.balign 4
	.lcomm	MYOP,4

.att_syntax
.set EAX, EAX$sym
.intel_syntax noprefix

.section .note.GNU-stack,"",@progbits
