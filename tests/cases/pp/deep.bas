' 65 nested levels: the 65th is refused and nothing more is reported
#define YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#ifdef YES
#error not shown
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
#endif
