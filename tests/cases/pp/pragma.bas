' Pragmas: unknown names, PUSH and POP of the options that have them,
' the stacks' bounds, RESERVE
#pragma nosuch
#pragma push(once)
#pragma once = 1
#pragma pop(lookup108)
#pragma push msbitfields
#pragma push(msbitfields
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma push(constness)
#pragma reserve mything
#pragma reserve mything
#pragma reserve (asm) mov2
#pragma reserve (asm, asm) mov3
#pragma reserve 5
