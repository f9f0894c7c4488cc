// zq.h: the records, enumerations and operations that every subsystem of the
// compiler shares. Each subsystem keeps its shared records in its own section
// below; operations that only one subsystem's callers need live in that
// module's own header.
#pragma once

#include <cstddef>
#include <cstdint>

// Booleans in records, options and results are 32-bit integers.
using zqbool = int32_t;
constexpr zqbool zqTrue = -1;
constexpr zqbool zqFalse = 0;

// ---- driver: containers --------------------------------------------------

// ---- driver: options, targets and core state ------------------------------

// ---- driver: diagnostics --------------------------------------------------

// ---- parser state (filled by the parser) ---------------------------------

// ---- symbols --------------------------------------------------------------

// ---- lexer ----------------------------------------------------------------

// ---- trees and the backend interface -------------------------------------

// ---- runtime-library interface --------------------------------------------
