// ast-vectorize: the vectoriser of the 32-bit assembler backend. When a
// procedure is closed under -vec, runs of consecutive floating-point
// assignments that do the same thing on adjacent memory are merged into the
// first of them, whose nodes then carry a vector width of 2 to 4 lanes; the
// merged statements become NOPs. At level 2 sums of adjacent elements of one
// vector become horizontal adds. astVectorizeProc is declared in ast-areas.h.
#pragma once

#include "zq.h"

// The lane counters of one match: the lanes the current group may reach (4,
// lowered to 2 as soon as a DOUBLE node is met), the widest width met, and
// whether an access at a new address was met (not only replicated values).
struct VectorizerState {
    int32_t astVecMaxLanes;
    int32_t astVecLanes;
    zqbool astVecAdjacentSeen;
};

extern VectorizerState astVec;

// Without apply: whether candidate can be merged into base, both trees taken
// at the same position. With apply: base's nodes get their new widths
// (replicated scalars move below a SWZREP); the candidate is not touched.
zqbool astVecMatch(SyntaxNode *base, SyntaxNode *candidate, zqbool apply);

// Rewrites every "+" of two adjacent elements of one vector into a HADD of
// the wider operand; true when something changed.
zqbool astVecHorizontalAdd(SyntaxNode *tree);
