break sections.bas:12
break sections.bas:14
run
[gas llvm] print K
[gcc] print K$1
continue
[gas llvm] print K
[gcc] print K$1
next
[gas llvm] print K
[gcc] print K$1
