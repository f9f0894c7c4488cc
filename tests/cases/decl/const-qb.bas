' Constants: list types, suffixes, values that are no constants.
CONST a = 1, b AS LONG = 2
CONST AS INTEGER s = "text"
CONST x% AS LONG = 1
CONST n
CONST m =
CONST a = 2
DIM v AS INTEGER
CONST w = v
CONST t = "ok", f = 1.5
CONST u AS LONG = t
