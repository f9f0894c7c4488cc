#include "6.bi"
