#include "zqc.h"

int drvMain(int, char **) {
    return 1;
}
