#include "14.bi"
