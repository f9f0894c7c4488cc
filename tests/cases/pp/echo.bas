' What the preprocessed output keeps of the directives
#inclib "mylib"
#libpath "my dir"
#pragma push(msbitfields)
#pragma pop(msbitfields)
#pragma lookup108
#pragma once
#define X 1
#undef X
#undef print
#lang "QB"
