' The precedence of every level of the expression ladder, seen through
' preprocessor conditions: each condition holds only when its operators
' group as the ladder says.
#if (1 ANDALSO 0 XOR 1) = -1
#print "XOR binds tighter than ANDALSO"
#endif
#if (0 ORELSE 2 EQV 2) = -1
#print "EQV binds tighter than ORELSE"
#endif
#if (3 XOR 1 OR 2) = 0
#print "OR binds tighter than XOR"
#endif
#if (0 IMP 0 XOR -1) = 0
#print "IMP and XOR group from the left"
#endif
#if (1 OR 2 AND 0) = 1
#print "AND binds tighter than OR"
#endif
#if (3 = 3 AND 2) = 2
#print "= binds tighter than AND"
#endif
#if ((1 < 2) = -1) = -1 andalso (1 < 2 = -1) = -1
#print "relations group from the left"
#endif
#if ("a" & 1 + 2) = "a3"
#print "+ binds tighter than &"
#endif
#if (1 + 1 SHL 2) = 5
#print "SHL binds tighter than +"
#endif
#if (10 - 4 - 3) = 3
#print "- groups from the left"
#endif
#if (1 SHL 2 MOD 3) = 4
#print "MOD binds tighter than SHL"
#endif
#if (9 MOD 5 \ 2) = 1
#print "\ binds tighter than MOD"
#endif
#if (7 \ 2 * 2) = 1
#print "* binds tighter than \"
#endif
#if (2 * 3 ^ 2) = 18
#print "^ binds tighter than *"
#endif
#if (2 ^ 3 ^ 2) = 64
#print "^ groups from the left"
#endif
#if (-2 ^ 2) = -4 andalso (2 ^ -1) = 0.5
#print "unary minus takes a power"
#endif
#if (NOT 0 = 1) = -1 andalso (NOT 1 AND 3) = 2
#print "NOT takes a relation, not an AND"
#endif
#if ("ab" "cd") = "abcd"
#print "adjacent literals join"
#endif
