' The dialect named here holds for the whole module.
'$lang: "qb"
10 print "line numbers are valid now"
20 '$static
