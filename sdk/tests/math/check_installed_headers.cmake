# Installs the build into a fresh prefix and fails when an installed header
# is one a program cannot use: the robot math header (the library hides its
# functions), a header that includes one left out of the installation, or
# one that includes Eigen, which the installed package does not ask for.
#   cmake -DBUILD_DIR=<build folder> -DPREFIX=<scratch folder> -P check_installed_headers.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} failed")
endif()
set(include_dir "${PREFIX}/include")
if(NOT EXISTS "${include_dir}/zorv_sdk/zorv_api.h")
  message(FATAL_ERROR "no headers installed under ${include_dir}")
endif()
set(problems "")
if(EXISTS "${include_dir}/zorv_sdk/math")
  string(APPEND problems "zorv_sdk/math is installed\n")
endif()
file(GLOB_RECURSE headers RELATIVE "${include_dir}" "${include_dir}/*.h")
foreach(header IN LISTS headers)
  file(STRINGS "${include_dir}/${header}" includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include \"([^\"]+)\"" AND NOT EXISTS "${include_dir}/${CMAKE_MATCH_1}")
      string(APPEND problems "${header} includes ${CMAKE_MATCH_1}, which is not installed\n")
    elseif(line MATCHES "^#include <(Eigen/[^>]+)>")
      string(APPEND problems "${header} includes ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
