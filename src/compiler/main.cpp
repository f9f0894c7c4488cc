// zqc: the command-line compiler. Everything happens in the driver.
#include "host.h"
#include "zqc.h"

int main(int argc, char **argv) {
    return hostRunOnWorkStack(drvMain, argc, argv);
}
