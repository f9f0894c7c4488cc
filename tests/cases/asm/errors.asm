	.intel_syntax noprefix

.section .note.GNU-stack,"",@progbits
