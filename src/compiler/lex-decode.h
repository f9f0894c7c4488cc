// lex-decode: refills the current lexer context's buffer from the input
// file, decoding UTF-8, UTF-16 and UTF-32 into one-byte characters (code
// points above 255 become '?').
#pragma once

#include "zq.h"

// Each reads up to 8192 characters from the input file, sets bufLeft to the
// number produced and bufPos to the buffer start.
void srcDecodeUtf8();
void srcDecodeUtf16Le();
void srcDecodeUtf16Be();
void srcDecodeUtf32Le();
void srcDecodeUtf32Be();
