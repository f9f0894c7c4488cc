#include "5.bi"
