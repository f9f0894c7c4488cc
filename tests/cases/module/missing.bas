' never read: the input named is another file
