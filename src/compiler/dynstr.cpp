// dynstr: growable strings.
#include "dynstr.h"
