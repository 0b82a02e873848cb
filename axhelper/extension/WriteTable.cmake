# Writes the extension's menu table with vraxint (no display needed).
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${VRAXINT} --browser-entries OUTPUT_FILE ${OUT}.new RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vraxint --browser-entries failed (${result})")
endif()
file(RENAME ${OUT}.new ${OUT})
