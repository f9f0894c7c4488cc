' Line numbers, metacommands, LET and LPRINT are all valid in this dialect.
'$dynamic
'$static
10 let a = 1
20 lprint a; : lprint
30 '$dim is no metacommand: an error where metacommands exist
