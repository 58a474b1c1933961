# qv_add_gtests(TARGET [TIMEOUT seconds] [LABELS label...] [PROPERTIES name value...])
# Registers TARGET's GoogleTest cases with CTest.
#
# Normally every case is its own CTest test (gtest_discover_tests): a failure
# names its case in ctest's summary and the cases spread over the cores.
# With QV_TEST_PER_EXECUTABLE (the sanitizer builds) the whole executable is
# one test, run as one process: on two cores the ASan+UBSan tests took 1,856 s
# as 1,561 one-case processes and 198 s as 33 executables. GoogleTest still
# names every failed case in the output ctest shows on failure
# ("[ RUN      ] Suite.Case" before a crash, "[  FAILED  ] Suite.Case" after a
# failed check).
# TIMEOUT is per case; an executable as a whole gets QV_TEST_EXECUTABLE_TIMEOUT.
# LABELS (e.g. "links", so `ctest -L links` runs one feature's tests) and any
# further PROPERTIES (ENVIRONMENT, ...) go to every test in either mode.
option(QV_TEST_PER_EXECUTABLE "Run each test executable as one CTest test (one process)" OFF)
set(QV_TEST_EXECUTABLE_TIMEOUT 1500 CACHE STRING "Seconds for a whole test executable with QV_TEST_PER_EXECUTABLE")

function(qv_add_gtests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;PROPERTIES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_add_gtests(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Labels stay one quoted argument: several labels are one list-valued property.
  if(QV_TEST_PER_EXECUTABLE)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${QV_TEST_EXECUTABLE_TIMEOUT}
                         LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
  elseif(ARG_LABELS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
  endif()
endfunction()
