# fuzz_replay: every fuzz target in one executable over the app's own
# libraries (a second, instrumented copy of their sources is what makes the
# clang build slow), and a test per target that runs it for a few seconds.
set(QV_FUZZ_REPLAY_SECONDS 4 CACHE STRING "Seconds of mutations per fuzz target in the tests")

set(table ${CMAKE_CURRENT_BINARY_DIR}/FuzzTargets.cpp)
set(declarations "")
set(entries "")
set(names "")
foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  list(APPEND names ${name})
  set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS
    "LLVMFuzzerTestOneInput=qv_fuzz_one_${name};LLVMFuzzerInitialize=qv_fuzz_init_${name}")
  string(APPEND declarations
    "extern \"C\" int qv_fuzz_one_${name}(const std::uint8_t*, std::size_t);\n"
    "extern \"C\" int qv_fuzz_init_${name}(int*, char***) __attribute__((weak));\n")
  string(APPEND entries "    {\"${name}\", qv_fuzz_one_${name}, qv_fuzz_init_${name}},\n")
endforeach()
file(CONFIGURE OUTPUT ${table} CONTENT "// Written by fuzz/replay/FuzzReplay.cmake.
#include \"fuzz/replay/FuzzTargets.h\"

${declarations}
std::span<const FuzzTarget> fuzzTargets() {
    static const FuzzTarget targets[] = {
${entries}    };
    return targets;
}
")

add_executable(fuzz_replay ${CMAKE_CURRENT_SOURCE_DIR}/replay/MutationDriver.cpp ${table} ${fuzz_sources}
  ${PROJECT_SOURCE_DIR}/app/Tools/Category/testing/MapperSink.cpp
  ${PROJECT_SOURCE_DIR}/app/Tools/Category/testing/RoomListFixture.cpp)
target_include_directories(fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fuzz_replay PRIVATE qv_app_usercards qv_app_room qv_app_broadcast qv_app_emoticons qv_app_loginguide
  qv_app_network qv_app_qvcore qv_app_tools qv_outside qv_net qv_gfx qv_base)

foreach(name ${names})
  # A target without seeds starts from the empty input.
  set(arguments ${name} ${QV_FUZZ_REPLAY_SECONDS} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.dict)
    list(APPEND arguments ${CMAKE_CURRENT_SOURCE_DIR}/${name}.dict)
  endif()
  add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay ${arguments} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endforeach()
