' A text evaluation that evaluates again, in the deepest include: the inner
' one finds no lexer context left and reports error 27, nothing is overrun
#include "evaldeep/1.bi"
