// parser-state: the parser's global record and its per-module reset.
#include "parser.h"
#include "zq.h"

// Holds the one parser state record that the parsing code shares, and brings it back to its
// starting values. Because it is a single global, every chain of open blocks must be emptied
// before another module is parsed.
ParserState parser;

void parseStateReset() {
    parser.innermostBlockKind = 0;
    parser.stmtCounter = 0;
    parser.namespaceDepth = 0;
    parser.pendingLookup = nullptr;
    parser.scopeLevel = 0;
    parser.mangleMode = 0;
    parser.currentProc = nullptr;
    parser.currentScope = nullptr;
    parser.parenDepth = 0;
    parser.exprNesting = 0;
    parser.exprChainLinks = 0;
    parser.exprFlags = exprFlagsAfterReset;
    parser.expectedType = expectedTypeNone;
    parser.expectedSubtype = nullptr;
    // No open block of any kind.
    parser.forChain = nullptr;
    parser.doChain = nullptr;
    parser.whileChain = nullptr;
    parser.selectChain = nullptr;
    parser.procChain = nullptr;
    parser.withChain = nullptr;
    exprCallShellsReset();
}
