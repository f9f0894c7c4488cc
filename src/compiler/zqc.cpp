// zqc: program entry and the run loop.
#include "zqc.h"

DriverState driver;

int drvMain(int, char **) {
    return 1;
}
