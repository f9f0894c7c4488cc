dim shared base_ as long = 9
private function helper(byval x as long) as long
    return x + base_
end function
base_ += 1
