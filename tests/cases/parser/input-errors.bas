' INPUT and LINE INPUT: each statement shows its own error.
input a : input "Name"; n$ : input "Name", n$ : input; "No new line"; x
input "Name" n$
input #1, x, y : input #1 x
input , y : input z,
input 5
input "prompt"; "literal"
line input s$ : line input "prompt", s$ : line input; "prompt"; s$ : line input #1, s$
line input "literal"
line input n
line input #1 s$
line input
