DO
  WEND
  NEXT
  END IF
  END SELECT
  END TYPE
  ' the DO stays open to the end
