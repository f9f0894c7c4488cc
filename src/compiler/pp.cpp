// pp: the preprocessor's core. Directive handling comes with the directive
// modules; until then a "#" line is read as ordinary tokens.
#include "pp.h"

zqbool ppSkipping = zqFalse;
int32_t ppIfStackDepth = 0;

void ppStartup()
{
    ppSkipping = zqFalse;
    ppIfStackDepth = 0;
}

void ppShutdown()
{
}

void ppHashHook()
{
}

zqbool ppExpandMacro(SymbolRecord *define, SymbolRecord *expanding)
{
    (void)define;
    (void)expanding;
    return zqFalse;
}
