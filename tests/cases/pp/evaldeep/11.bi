#include "12.bi"
