# Shared helpers for the whole tree.

# Warnings for our own targets only.
function(zorv_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
endfunction()

# Adds every immediate subdirectory of DIR that has a CMakeLists.txt, so that
# each area owns its own list of sources and tests.
function(zorv_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Tests that reach the real-time channel through a layer above it (legacy,
# relmo, tovex, force control, the C functions) give its sends room: its
# 100 ms wait is a real controller's, and a busy machine can keep the
# polling thread from a core for longer.
set(ZORV_TEST_SEND_WAIT "ZORV_RTDE_SEND_WAIT_MS=2000")

# zorv_add_gtest(name SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [ENV K=V ...])
# One GoogleTest executable registered with ctest, test by test.
function(zorv_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  zorv_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
