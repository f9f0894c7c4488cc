#include "9.bi"
