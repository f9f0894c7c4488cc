declare function cx(byval k as long) as long
dim shared total as long
public function fs() as single
    return 1.25 + total
end function
public function gs(byval k as long) as long
    return cx(k) + total
end function
public sub eax(byval v as long)
    total = v * 2
end sub
private function cx(byval k as long) as long
    return k * 10
end function
