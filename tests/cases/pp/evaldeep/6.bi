#include "7.bi"
