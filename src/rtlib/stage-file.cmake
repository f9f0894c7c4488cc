# Links one file of the system toolchain into the staged installation:
#   cmake -DGCC=gcc -DFLAG=-m32 -DNAME=crt1.o -DDEST=dir -P stage-file.cmake
# The file is found with "gcc FLAG -print-file-name=NAME"; a name gcc does not
# know is left out (gcc then prints the bare name back).
execute_process(COMMAND ${GCC} ${FLAG} -print-file-name=${NAME}
                OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
if(IS_ABSOLUTE "${found}" AND EXISTS "${found}")
  file(REAL_PATH "${found}" real)
  file(MAKE_DIRECTORY ${DEST})
  file(CREATE_LINK ${real} ${DEST}/${NAME} SYMBOLIC)
else()
  message(STATUS "runtime staging: ${NAME} (${FLAG}) not found")
endif()
