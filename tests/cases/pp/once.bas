' #include once skips a file already included; #pragma once marks one
#include once "once.bi"
#include once "once.bi"
#include "once/marked.bi"
#include "once/marked.bi"
#include "missing.bi"
