/* Port I/O (OUT, INP, WAIT): a program on this system has no access to
   the machine's ports, so each call fails with an illegal function call
   and INP reads 0. */
#include "zq-gfx-procs.h"
#include "zq-rt.h"

int32_t zq_Out(uint16_t port, uint8_t value)
{
    (void)port;
    (void)value;
    return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
}

int32_t zq_In(uint16_t port)
{
    (void)port;
    zq_errSet(ZQ_ERR_ILLEGAL_CALL);
    return 0;
}

int32_t zq_Wait(uint16_t port, int32_t andMask, int32_t xorMask)
{
    (void)port;
    (void)andMask;
    (void)xorMask;
    return zq_errSet(ZQ_ERR_ILLEGAL_CALL);
}
