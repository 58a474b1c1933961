# qv_lazy_imports(TARGET LIBRARIES name... ARCHIVES target...)
# Links TARGET (an executable) against the named shared libraries lazily: the
# functions that the ARCHIVES' code calls in them become trampolines of the
# executable (cmake/lazy/), so exec maps none of these libraries and the first
# call opens one. For large libraries that a run may never use (the web engine,
# GTK, FFmpeg, SDL, Poppler): each pulls in dozens of others, and relocating
# them all took most of a start. After the link a check fails the build if one
# of them is still a load-time dependency (a call the archives do not show).
option(QV_LAZY_IMPORTS "Open the executable's large optional libraries on first use" ON)
# Sanitizers wrap the loader's calls; the trampolines are x86-64 assembly.
if(QV_LAZY_IMPORTS AND NOT QV_SANITIZE AND NOT QV_TSAN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(QV_LAZY_IMPORTS_ACTIVE ON)
else()
  set(QV_LAZY_IMPORTS_ACTIVE OFF)
endif()

function(qv_lazy_imports target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;ARCHIVES" ${ARGN})
  if(NOT QV_LAZY_IMPORTS_ACTIVE)
    return()
  endif()
  find_program(QV_PERL perl REQUIRED)
  find_program(QV_NM nm REQUIRED)
  find_program(QV_OBJDUMP objdump REQUIRED)
  find_program(QV_READELF readelf REQUIRED)
  set(files "")
  foreach(name ${ARG_LIBRARIES})
    string(MAKE_C_IDENTIFIER ${name} id)
    find_library(QV_LAZY_LIB_${id} NAMES ${name} REQUIRED)
    list(APPEND files ${QV_LAZY_LIB_${id}})
  endforeach()
  set(archives "")
  foreach(archive ${ARG_ARCHIVES})
    list(APPEND archives $<TARGET_FILE:${archive}>)
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_lazy_imports.c)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${QV_PERL} ${PROJECT_SOURCE_DIR}/cmake/lazy/lazy-imports.pl ${generated} ${files} -- ${archives}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/lazy/lazy-imports.pl ${archives} ${files}
    COMMENT "Writing ${target}'s lazy imports"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated} ${PROJECT_SOURCE_DIR}/cmake/lazy/lazy-import-resolver.c)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  target_link_options(${target} PRIVATE LINKER:--as-needed)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${QV_PERL} ${PROJECT_SOURCE_DIR}/cmake/lazy/lazy-check.pl $<TARGET_FILE:${target}> ${files}
    VERBATIM)
endfunction()
