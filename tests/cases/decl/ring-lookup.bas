' A declaration keeps the symbols of its name while the rest of the statement
' is read: here the recovery after a ninth dimension reads enough keywords to
' reuse every node of the lookup ring before the EXTERN is looked for.
#define A8 ANY, ANY, ANY, ANY, ANY, ANY, ANY, ANY
#define A64 A8, A8, A8, A8, A8, A8, A8, A8
#define A512 A64, A64, A64, A64, A64, A64, A64, A64
#define A4096 A512, A512, A512, A512, A512, A512, A512, A512
EXTERN e(ANY) AS INTEGER
DIM e(ANY, ANY, ANY, ANY, ANY, ANY, ANY, ANY, A4096) AS INTEGER
DIM e(ANY) AS INTEGER
