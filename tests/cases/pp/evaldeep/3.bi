#include "4.bi"
