dim shared factor as long = 2
private function scaled(byval x as long) as long
    return x * factor
end function
factor += 1
