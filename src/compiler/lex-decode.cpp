// lex-decode: the five Unicode source decoders.
#include "lex-decode.h"

void srcDecodeUtf8() {}
void srcDecodeUtf16Le() {}
void srcDecodeUtf16Be() {}
void srcDecodeUtf32Le() {}
void srcDecodeUtf32Be() {}
