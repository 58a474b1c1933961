# Compile-time measures: unity batches, shared precompiled headers, mold.
#
# Unity builds compile a target's sources in batches of QV_UNITY_BATCH_SIZE.
# cmake/unity-check.pl runs before each unity target compiles and fails the
# build when two of its sources define the same file-local name, leave a macro
# defined or put a `using namespace` at namespace scope: in a batch those would
# meet, and overloads could change meaning without an error.
option(QV_UNITY_BUILD "Compile each library's sources in unity batches" ON)
# 48 rather than 16: a cold sanitizer build took 5 % less CPU (fewer copies of
# the shared headers' inline code to parse, instrument and emit).
set(QV_UNITY_BATCH_SIZE 48 CACHE STRING "Sources per unity batch")
# Unit tests too: a batch parses GoogleTest once for up to 16 test files
# (measured cold on two cores of a busy machine: the plain build 1,936 -> 1,334 s; base's
# tests 660 -> 390 s of compile, gfx's 139 -> 71 s). The guard cannot see a
# file-local helper named like a standard function (`quoted`, `size`): once
# another file of the batch includes its header, argument-dependent lookup
# may pick the standard one, so name helpers for what they do here.
option(QV_UNITY_TESTS "Also compile the unit tests in unity batches" ON)
# Off by default: with GCC 12 loading the 100-140 MB header costs about what
# parsing saves (measured: -8 % CPU on unity-built libraries, 0 % on tests).
# Clang's headers are 20-30 MB and load lazily: the sanitizer build (clang)
# turns it on (scripts/test).
option(QV_PCH "Precompile the standard, spdlog, fmt and GoogleTest headers once and share them" OFF)

# GCC collects its garbage each time its heap doubles past 128 MB; a batch
# allocates over a gigabyte, so it collected again and again (a tenth of a
# batch's compile). Where memory allows a gigabyte a compile, collect later:
# a cold sanitizer build took 8 % less CPU.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_host_system_information(RESULT qv_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
  cmake_host_system_information(RESULT qv_cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(qv_memory_per_core 0)
  if(qv_cores GREATER 0)
    math(EXPR qv_memory_per_core "${qv_memory_mib} / ${qv_cores}")
  endif()
  if(qv_memory_per_core GREATER_EQUAL 1536)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:--param=ggc-min-expand=100>
                        $<$<COMPILE_LANGUAGE:CXX>:--param=ggc-min-heapsize=1048576>)
  endif()
endif()

# mold links the many test executables far faster than ld.bfd.
find_program(QV_MOLD mold)
if(QV_MOLD AND NOT QV_NO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# One precompiled header serves every target only if their compile flags
# agree; these definitions come from some dependencies (SDL2, GoogleTest,
# Boost) and change nothing for the others, so every target gets them.
add_compile_definitions(_REENTRANT GTEST_HAS_PTHREAD=1 BOOST_ALL_NO_LIB)

set(qv_pch_std_headers
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstring> <deque>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view>
  <thread> <tuple> <type_traits> <unordered_map> <unordered_set> <utility> <variant> <vector>)

if(QV_PCH)
  # Clang refuses a precompiled header made with other thread settings, and
  # some dependencies' flags bring -pthread: every target compiles with it.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-pthread>)
  set(qv_pch_source ${CMAKE_BINARY_DIR}/qv_pch.cpp)
  file(WRITE ${qv_pch_source} "")
  # Libraries: the standard library and the logger (spdlog over fmt).
  add_library(qv_pch_library STATIC ${qv_pch_source})
  target_link_libraries(qv_pch_library PRIVATE spdlog::spdlog fmt::fmt Threads::Threads)
  target_precompile_headers(qv_pch_library PRIVATE ${qv_pch_std_headers} <spdlog/spdlog.h> <fmt/format.h>)
  # Tests: the same plus GoogleTest and GoogleMock.
  add_library(qv_pch_tests STATIC ${qv_pch_source})
  target_link_libraries(qv_pch_tests PRIVATE spdlog::spdlog fmt::fmt Threads::Threads GTest::gmock GTest::gtest)
  # Test code compiles unoptimised (qv_add_gtests); clang wants the header alike.
  if(NOT QV_OPTIMISE_TEST_CODE)
    target_compile_options(qv_pch_tests PRIVATE -O0)
  endif()
  target_precompile_headers(qv_pch_tests PRIVATE ${qv_pch_std_headers} <spdlog/spdlog.h> <fmt/format.h>
                            <gtest/gtest.h> <gmock/gmock.h>)
endif()

# qv_speed_up(TARGET [TESTS]): shares the precompiled header with TARGET and,
# for libraries, compiles it in checked unity batches.
function(qv_speed_up target)
  cmake_parse_arguments(ARG "TESTS;NO_UNITY" "" "" ${ARGN})
  if(QV_PCH)
    if(ARG_TESTS)
      target_precompile_headers(${target} REUSE_FROM qv_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM qv_pch_library)
    endif()
  endif()
  if(ARG_TESTS AND NOT QV_UNITY_TESTS)
    set(ARG_NO_UNITY ON)
  endif()
  if(QV_UNITY_BUILD AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                               UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
    # A batch includes its .cpp files, so GCC takes a class in one of them with a
    # field of a file-local type for a class in a header: not so here.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # At the end of the folder, once its CMakeLists.txt has settled the sources.
    # (DEFER evaluates its arguments late, so the name is written in now.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity_check [[${target}]])")
  endif()
endfunction()

# Runs the unity guard over TARGET's sources before they compile (again
# whenever one of them changes).
function(qv_unity_check target)
  qv_target_sources_absolute(${target} sources)
  set(files "")
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(generated ${source} GENERATED)
      if(NOT skip AND NOT generated)
        list(APPEND files ${source})
      endif()
    endif()
  endforeach()
  find_program(QV_PERL perl REQUIRED)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity-check)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${QV_PERL} ${PROJECT_SOURCE_DIR}/cmake/unity-check.pl ${stamp} ${target} ${files}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/unity-check.pl ${files}
    COMMENT "Checking ${target}'s sources for names that would meet in a unity batch"
    VERBATIM)
  add_custom_target(${target}_unity_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_unity_check)
endfunction()
