' a block keyword with a type suffix opens no block in qb
x% = 1
DO$
LOOP
IF$ x% THEN
END IF
