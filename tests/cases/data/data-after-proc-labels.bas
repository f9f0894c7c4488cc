' DATA after labels that end two procedures: this compile never ended
SUB a
L1:
END SUB
DATA 1
SUB b
L2:
END SUB
DATA 2
