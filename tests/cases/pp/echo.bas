' What the preprocessed output keeps of the directives
#inclib "mylib"
#libpath "my dir"
#pragma push(msbitfields)
#pragma push(msbitfields, 1)
#pragma pop(msbitfields)
#pragma pop(msbitfields)
#pragma lookup108
#pragma lookup108 = 0
#pragma once
#define X 1
#undef X
#undef print
#lang "QB"
