#include "3.bi"
