# Writes one SWEEP(Class, name) line per function of the C header that takes
# an interface pointer first.
file(STRINGS ${HEADER} lines REGEX "^ZORV_SDK_EXPORT ")
set(text "// Generated from rpc_c.h.\n")
foreach(line IN LISTS lines)
  if(line MATCHES "[ *]([A-Za-z0-9_]+)\\(([A-Za-z]+) \\*self")
    string(APPEND text "SWEEP(${CMAKE_MATCH_2}, ${CMAKE_MATCH_1})\n")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
