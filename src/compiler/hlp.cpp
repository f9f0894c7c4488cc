// hlp: general helpers.
#include "hlp.h"
