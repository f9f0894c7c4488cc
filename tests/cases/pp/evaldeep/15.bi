#include "16.bi"
