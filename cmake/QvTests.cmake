# qv_add_gtests(TARGET [TIMEOUT seconds] [FILTER gtest-filter NAME suffix]
#               [LABELS label...] [PROPERTIES name value...])
# Registers TARGET's GoogleTest cases with CTest (those FILTER selects, when
# given: one executable can be registered twice, e.g. its real-time cases
# apart with RUN_SERIAL; NAME then tells the two one-process tests apart).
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
# Test code itself does little work (the libraries it links do), and
# optimising GoogleTest's macros was half of an optimised build's compile time.
option(QV_OPTIMISE_TEST_CODE "Compile test executables' own sources with the build's optimisation" OFF)
option(QV_TEST_PER_EXECUTABLE "Run each test executable as one CTest test (one process)" OFF)
set(QV_TEST_EXECUTABLE_TIMEOUT 1500 CACHE STRING "Seconds for a whole test executable with QV_TEST_PER_EXECUTABLE")

function(qv_add_gtests target)
  cmake_parse_arguments(ARG "" "TIMEOUT;FILTER;NAME" "LABELS;PROPERTIES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_add_gtests(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT QV_OPTIMISE_TEST_CODE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(ARG_FILTER AND NOT ARG_NAME)
    message(FATAL_ERROR "qv_add_gtests(${target}): FILTER needs NAME")
  endif()
  set(filter_args)
  set(test_name ${target})
  if(ARG_FILTER)
    set(filter_args --gtest_filter=${ARG_FILTER})
    set(test_name ${target}_${ARG_NAME})
  endif()
  # Labels stay one quoted argument: several labels are one list-valued property.
  if(QV_TEST_PER_EXECUTABLE)
    add_test(NAME ${test_name} COMMAND ${target} ${filter_args})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT ${QV_TEST_EXECUTABLE_TIMEOUT}
                         LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
  elseif(ARG_LABELS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_FILTER}"
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_FILTER}"
                         PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
  endif()
endfunction()
