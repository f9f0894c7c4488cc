/* Prints 1; the text is BASIC, not C, despite the extension. */
print 1
