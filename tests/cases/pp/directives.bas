' The plain directives: #print, #error, #line, #undef, #inclib, #libpath,
' #lang, #cmdline, and what is no directive
#print hello   world  "lit"
#print a # b
#error stop here
#line 100
#error on line 101
#define GONE 1
#undef GONE
#print GONE
#undef NEVERDEFINED
#inclib "mylib"
#libpath "mydir"
#lang "nosuch"
#include
#inclib 5
#notadirective
#endmacro
#print ok ' a trailing comment is no text
#undef GONE extra
#cmdline "-w all"
