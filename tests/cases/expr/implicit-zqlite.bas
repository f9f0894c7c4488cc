' Variables made on first use without a warning (the dialect has no scope
' blocks); the suffix picks the variable, so b$ is a string of its own
DIM a AS INTEGER = b + 1
DIM c AS INTEGER = b% * 2
DIM d AS INTEGER = b$ + 1
