' Adjacent SINGLE fields of structures local to a SUB: their products
TYPE V4
    x AS SINGLE
    y AS SINGLE
    z AS SINGLE
    w AS SINGLE
END TYPE
SUB t()
  DIM AS V4 r, p, q
  p.x = 1 : p.y = 2 : p.z = 3 : p.w = 4
  q.x = 5 : q.y = 6 : q.z = 7 : q.w = 8
  r.x = p.x * q.x
  r.y = p.y * q.y
  r.z = p.z * q.z
  r.w = p.w * q.w
  PRINT r.x; r.y; r.z; r.w
END SUB
t()
