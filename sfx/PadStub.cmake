# Pads the program FILE with zero bytes to exactly SIZE bytes; fails when it
# is larger already.
file(SIZE ${FILE} size)
if(size GREATER SIZE)
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than the ${SIZE} bytes of the self-extractor stub")
endif()
message(STATUS "ZipSelfExtractor: ${size} of ${SIZE} bytes")
math(EXPR pad "${SIZE} - ${size}")
if(pad GREATER 0)
  execute_process(COMMAND truncate -s ${SIZE} ${FILE} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not pad ${FILE}")
  endif()
endif()
