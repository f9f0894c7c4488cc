break blocks.bas:6
break blocks.bas:10
run
[gas llvm] print K
[gcc] print K$3
continue
continue
[gas llvm] print K
[gas llvm] print I
[gcc] print K$3
[gcc] print I$2
