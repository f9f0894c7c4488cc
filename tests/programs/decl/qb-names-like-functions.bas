' Variables and parameters named like a runtime function that has a type
' suffix, written without the suffix: the name without suffix is the
' variable, in expressions as in assignments, and the function with its
' suffix is still the function beside it.
DECLARE FUNCTION twice (time)
DECLARE SUB show (hex, space AS INTEGER)
DIM Command AS INTEGER
Command = 7
PRINT Command + 1; LEN(COMMAND$) >= 0
date = 5
date = date + 0.5
PRINT date; LEN(DATE$)
left = 2
PRINT left * 3; LEFT$("abc", left)
PRINT twice(3); LEN(TIME$)
show 255, 3
FUNCTION twice (time)
  twice = time * 2
END FUNCTION
SUB show (hex, space AS INTEGER)
  PRINT hex + space; " "; HEX$(hex); "["; SPACE$(space); "]"
END SUB
