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
# further PROPERTIES (ENVIRONMENT, ...) go to every test in either mode; with
# QV_TEST_PER_EXECUTABLE a RUN_SERIAL one takes the label "serial" instead.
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
  # A whole executable of RUN_SERIAL cases carries the label "serial" instead:
  # scripts/test runs those once nothing else runs (`ctest -L serial`), one
  # per core, as each waits for what it shows, not for the wall clock. (Only
  # there: discovered cases take one label, a list would spill into the
  # properties after it.)
  list(FIND ARG_PROPERTIES RUN_SERIAL serial_at)
  if(serial_at GREATER -1 AND QV_TEST_PER_EXECUTABLE)
    list(APPEND ARG_LABELS serial)
    math(EXPR serial_value_at "${serial_at} + 1")
    list(REMOVE_AT ARG_PROPERTIES ${serial_at} ${serial_value_at})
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

# qv_gtest_part(TARGET PART SUITES suite... [TIMEOUT seconds] [LABELS label...]
#               [SERIAL] [PROPERTIES name value...])
# qv_add_gtest_parts(TARGET)
# One test executable built from several features' test files: each part
# names its GoogleTest suites and keeps its own timeout and labels (`ctest -L`
# finds a feature's cases in the shared executable). SERIAL parts run alone
# (RUN_SERIAL, or label "serial" per executable): real-time and acceptance
# cases that want a core of their own.
# With QV_TEST_PER_EXECUTABLE the executable runs as one process for its
# parallel parts and one for its serial parts. Cases of no part still run
# (as TARGET_rest): nothing is left out by a missing suite name.
function(qv_gtest_part target part)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SUITES;LABELS;PROPERTIES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_SUITES)
    message(FATAL_ERROR "qv_gtest_part(${target} ${part}): needs SUITES, got ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(patterns "")
  foreach(suite ${ARG_SUITES})
    # A parameterised suite's cases are named "Instance/Suite.Case/N".
    list(APPEND patterns "${suite}.*" "*/${suite}.*")
  endforeach()
  list(JOIN patterns ":" filter)
  set_property(TARGET ${target} APPEND PROPERTY QV_GTEST_PARTS ${part})
  set_property(TARGET ${target} PROPERTY QV_GTEST_PART_${part}_FILTER "${filter}")
  set_property(TARGET ${target} PROPERTY QV_GTEST_PART_${part}_TIMEOUT ${ARG_TIMEOUT})
  set_property(TARGET ${target} PROPERTY QV_GTEST_PART_${part}_LABELS "${ARG_LABELS}")
  set_property(TARGET ${target} PROPERTY QV_GTEST_PART_${part}_SERIAL ${ARG_SERIAL})
  set_property(TARGET ${target} PROPERTY QV_GTEST_PART_${part}_PROPERTIES "${ARG_PROPERTIES}")
endfunction()

function(qv_add_gtest_parts target)
  get_property(parts TARGET ${target} PROPERTY QV_GTEST_PARTS)
  set(all_filters "")
  set(serial_filters "")
  set(parallel_labels "")
  set(serial_labels "")
  set(parallel_properties "")
  set(serial_properties "")
  set(longest 120)
  foreach(part ${parts})
    get_property(filter TARGET ${target} PROPERTY QV_GTEST_PART_${part}_FILTER)
    get_property(timeout TARGET ${target} PROPERTY QV_GTEST_PART_${part}_TIMEOUT)
    get_property(labels TARGET ${target} PROPERTY QV_GTEST_PART_${part}_LABELS)
    get_property(serial TARGET ${target} PROPERTY QV_GTEST_PART_${part}_SERIAL)
    get_property(properties TARGET ${target} PROPERTY QV_GTEST_PART_${part}_PROPERTIES)
    list(APPEND all_filters "${filter}")
    if(timeout GREATER longest)
      set(longest ${timeout})
    endif()
    if(serial)
      list(APPEND serial_filters "${filter}")
      list(APPEND serial_labels ${labels})
      list(APPEND serial_properties ${properties})
    else()
      list(APPEND parallel_labels ${labels})
      list(APPEND parallel_properties ${properties})
    endif()
    if(NOT QV_TEST_PER_EXECUTABLE)
      set(extra "")
      if(serial)
        set(extra RUN_SERIAL TRUE)
      endif()
      if(properties OR extra)
        qv_add_gtests(${target} TIMEOUT ${timeout} FILTER "${filter}" NAME ${part} LABELS ${labels}
                      PROPERTIES ${properties} ${extra})
      else()
        qv_add_gtests(${target} TIMEOUT ${timeout} FILTER "${filter}" NAME ${part} LABELS ${labels})
      endif()
    endif()
  endforeach()
  list(JOIN all_filters ":" named)
  if(NOT QV_TEST_PER_EXECUTABLE)
    qv_add_gtests(${target} TIMEOUT ${longest} FILTER "-${named}" NAME rest)
    return()
  endif()
  list(REMOVE_DUPLICATES parallel_labels)
  list(REMOVE_DUPLICATES serial_labels)
  list(JOIN serial_filters ":" serial_filter)
  if(serial_filter)
    qv_add_gtests(${target} FILTER "-${serial_filter}" NAME parallel LABELS ${parallel_labels}
                  PROPERTIES ${parallel_properties})
    qv_add_gtests(${target} FILTER "${serial_filter}" NAME serial LABELS ${serial_labels}
                  PROPERTIES ${serial_properties} RUN_SERIAL TRUE)
  else()
    qv_add_gtests(${target} LABELS ${parallel_labels} PROPERTIES ${parallel_properties})
  endif()
endfunction()
