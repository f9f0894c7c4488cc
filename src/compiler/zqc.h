// zqc: program entry, command line, option settling, tools, build stages,
// link and archive.
#pragma once

#include "zq.h"

// Runs a whole compile from the command line; returns the exit code.
int drvMain(int argc, char **argv);
