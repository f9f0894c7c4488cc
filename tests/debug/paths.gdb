info line HELPER
break main.bas:8
break common.bi:5
break common.bi:7
break found.bi:3
run
continue
[gas llvm] print H
[gas llvm] print BASE_
[gcc] print H$1
[gcc] print BASE_$
continue
[gas llvm] print K
[gas llvm] print TOTAL
[gcc] print K$1
[gcc] print TOTAL$
backtrace
continue
[gas llvm] print W
[gcc] print W$1
