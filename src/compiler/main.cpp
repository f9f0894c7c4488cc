// zqc: the command-line compiler. Everything happens in the driver.
#include "zqc.h"

int main(int argc, char **argv) {
    return drvMain(argc, argv);
}
