' A C library function declared with BASIC's types, as the README shows it:
' gcc builds it without a word about its own built-in declaration.
declare function c_strlen cdecl alias "strlen" (byval s as zstring ptr) as ulong
print c_strlen("hello")
