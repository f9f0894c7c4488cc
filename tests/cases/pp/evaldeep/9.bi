#include "10.bi"
