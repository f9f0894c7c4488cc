#pragma once
#print in marked.bi
