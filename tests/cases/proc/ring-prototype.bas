' A definition finds its DECLARE after reading a parameter list long enough
' that its lookups reuse every node of the lookup ring.
#define P4(x) BYVAL x##a AS INTEGER, BYVAL x##b AS INTEGER, BYVAL x##c AS INTEGER, BYVAL x##d AS INTEGER
#define P16(x) P4(x##a), P4(x##b), P4(x##c), P4(x##d)
#define P64(x) P16(x##a), P16(x##b), P16(x##c), P16(x##d)
#define P256(x) P64(x##a), P64(x##b), P64(x##c), P64(x##d)
#define P2048(x) P256(x##a), P256(x##b), P256(x##c), P256(x##d), P256(x##e), P256(x##f), P256(x##g), P256(x##h)
DECLARE SUB s(P2048(p))
SUB s(P2048(p))
END SUB
SUB s()
END SUB
