# Fails when the shared library exports any robot_math symbol.
execute_process(COMMAND ${NM} -D -C --defined-only ${LIB}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]*robot_math::[^\n]*" exported "${symbols}")
if(exported)
  string(REPLACE ";" "\n" exported "${exported}")
  message(FATAL_ERROR "exported robot_math symbols:\n${exported}")
endif()
