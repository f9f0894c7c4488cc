#include "8.bi"
