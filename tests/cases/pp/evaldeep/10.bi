#include "11.bi"
