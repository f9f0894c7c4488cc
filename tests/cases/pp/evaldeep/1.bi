#include "2.bi"
