' Conditional compilation on defined names: nested branches inside a branch
' not taken are skipped whole, #ELSE and #ENDIF included
#define YES
#ifdef YES
#print taken
#else
#print not taken
#endif
#ifndef YES
#print skipped
#ifdef YES
#print inner skipped
#else
#print inner else skipped
#endif
#else
#print else taken
#endif
#ifdef NOTDEFINED
#print skipped
#elseif
#else
#print second else
#endif
#ifdef print
#print a keyword counts as defined
#endif
#else
#endif
#ifdef YES
#else
#else
#endif
#ifdef YES trailing
#endif
#ifndef YES
#if garbage that is never read
#endif
