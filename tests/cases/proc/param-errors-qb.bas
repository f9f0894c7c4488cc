' Here a parameter may take its type from a suffix or DEFxxx, but not both a suffix and AS.
DECLARE SUB m3(a% AS LONG)
DECLARE SUB m6(a AS INTEGER, b)
DECLARE SUB m8(BYVAL a() AS INTEGER)
