#include "13.bi"
