' In the qb dialect a name written without its suffix is not the function
' of that name with a suffix: LEFT("abc", 1) is an array that is not there
PRINT LEFT("abc", 1)
PRINT LEFT$("abc", 1)
