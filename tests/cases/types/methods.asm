	.intel_syntax noprefix

.section .data
.balign 4
_ZTSN1AE:
.long 0
.int Lt_0004
.int __zq_ZTS6Object
.balign 4
_ZTVN1AE:
.long 0
.int _ZTSN1AE
.long 0

.section .rodata
.balign 4
Lt_0004:	.ascii	"1A\0"

.section .note.GNU-stack,"",@progbits
