# Writes one RS_SWEEP(name) line per function of rs_c.h that returns an int
# and takes a context handle first.
file(READ ${HEADER} header)
string(REGEX MATCHALL "ZORV_SDK_EXPORT int rs_[A-Za-z0-9_]+\\(RsHandle [a-z]" declarations "${header}")
set(text "// Generated from rs_c.h.\n")
foreach(declaration IN LISTS declarations)
  if(declaration MATCHES "(rs_[A-Za-z0-9_]+)\\(")
    string(APPEND text "RS_SWEEP(${CMAKE_MATCH_1})\n")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
