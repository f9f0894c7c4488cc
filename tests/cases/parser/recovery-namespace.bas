' A misspelt END NAMESPACE leaves the namespace open: the next bodies land in
' it, one twice, and the compile still ends at the end of the file.
NAMESPACE ns
DECLARE SUB f()
END NAMXSPACE
SUB ns.f()
END SUB
NAMESPACE other
SUB ns.f()
END SUB
END NAMESPACE
