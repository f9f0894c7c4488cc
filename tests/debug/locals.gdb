break locals.bas:16
break locals.bi:4
run
[gas llvm] print R
[gas llvm] print V
[gcc] print R$1
[gcc] print V$1
continue
[gas llvm] print X
[gas llvm] print N
[gas llvm] print Q
[gas llvm] print COUNTER
[gas llvm] print RATIO
[gcc] print X$1
[gcc] print N$1
[gcc] print *Q$1
[gcc] print COUNTER$
[gcc] print RATIO$
backtrace
up
[gas llvm] print S
[gas llvm] print ARR
[gas llvm] print P
[gcc] print S$0
[gcc] print ARR$0
[gcc] print P$0
