' module-level code and a private procedure of an included file
dim shared base_ as long = 9
private function helper(byval x as long) as long
    dim h as long = x + base_
    return h
end function
base_ += 1
