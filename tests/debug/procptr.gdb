break procptr.bas:23
run
[gas llvm] print F(4)
[gas llvm] print LF(5)
[gas llvm] print H.F(6)
[gas llvm] print GF(7)
[gas llvm] print H.G(1.5, 4)
[gas llvm] print S
[gas llvm] ptype T
[gas llvm] ptype H
[gcc] print F$1(4)
[gcc] print LF$1(5)
[gcc] print H$1.F(6)
[gcc] print (GF$)(7)
[gcc] print H$1.G(1.5, 4)
[gcc] print S$1
[gcc] ptype T$1
