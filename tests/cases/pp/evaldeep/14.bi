#include "15.bi"
