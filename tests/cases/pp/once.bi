#print in once.bi
