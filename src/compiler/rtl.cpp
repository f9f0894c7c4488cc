// rtl: the runtime-library call builders live in the rtl-<area>-build
// modules; the declarations and the module start and end are in rtl-decl.
#include "rtl.h"
