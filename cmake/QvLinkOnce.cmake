# QV_LINK_ONCE: the libraries of platform/ and of app/ are linked once, into
# two shared libraries (qv_platform_once, and qv_app_once over it) that the
# programs of the build load, instead of into each program. In the sanitizer
# build each of about a hundred test programs carried most of the app (300 MB
# each): their links were a fifth of a cold build, and their files most of
# its disk.
#
# The libraries still build as the static libraries their folders define; at
# the end of the configuration every other target that links one of them links
# its twin NAME_usage instead (the same include folders, definitions and
# outside libraries, but no code) and the shared library of its layer. A shared
# library holds every object of its layer, so registrations by static objects
# are all kept and the forced symbols are not needed; a platform test loads no
# app code, so none of the app's registrations.
option(QV_LINK_ONCE "Link the platform's and the app's libraries once, as two shared libraries" OFF)
if(QV_LINK_ONCE)
  # One flag for every object, so the shared precompiled headers still match.
  add_compile_options(-fPIC)
endif()

# Called by qv_library for every library it makes; LAYER is platform or app.
function(qv_note_library name layer)
  set_property(GLOBAL APPEND PROPERTY QV_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY QV_LIBRARIES_${layer} ${name})
endfunction()

# Every target defined in DIR and below.
function(qv_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    qv_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# ITEMS with each library of the bundles replaced by its twin; a link-only one
# is dropped (its shared library links it). LAYERS: the shared libraries of
# the layers replaced, app over platform.
function(qv_usage_items out layers)
  get_property(app GLOBAL PROPERTY QV_LIBRARIES_app)
  get_property(platform GLOBAL PROPERTY QV_LIBRARIES_platform)
  set(result "")
  set(found "")
  foreach(item ${ARGN})
    set(library "${item}")
    if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      set(library ${CMAKE_MATCH_1})
    endif()
    if(library IN_LIST app)
      list(APPEND found qv_app_once qv_platform_once)
    elseif(library IN_LIST platform)
      list(APPEND found qv_platform_once)
    else()
      list(APPEND result "${item}")
      continue()
    endif()
    if(library STREQUAL item)
      list(APPEND result ${item}_usage)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(SORT found)  # qv_app_once before qv_platform_once
  set(${out} "${result}" PARENT_SCOPE)
  set(${layers} "${found}" PARENT_SCOPE)
endfunction()

# One layer's shared library: every object of LIBRARIES, and the outside
# libraries they call (through the twins, which name them).
function(qv_link_layer_once name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(WRITE ${source} "")
  add_library(${name} SHARED ${source})
  set(archives "")
  set(twins "")
  foreach(library ${ARGN})
    list(APPEND archives $<TARGET_FILE:${library}>)
    list(APPEND twins ${library}_usage)
  endforeach()
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${twins})
  add_dependencies(${name} ${ARGN})
  # Every program loads it: calls inside it bind at link time, so a start
  # looks up fewer symbols.
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
  set_property(TARGET ${name} PROPERTY LINK_DEPENDS ${archives})
  set_property(TARGET ${name} PROPERTY LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

function(qv_link_libraries_once)
  if(NOT QV_LINK_ONCE)
    return()
  endif()
  get_property(bundle GLOBAL PROPERTY QV_LIBRARIES)
  get_property(app GLOBAL PROPERTY QV_LIBRARIES_app)
  get_property(platform GLOBAL PROPERTY QV_LIBRARIES_platform)
  qv_targets_below(${PROJECT_SOURCE_DIR} targets)

  # The twins: what compiling against a library needs, without its code.
  foreach(library ${bundle})
    add_library(${library}_usage INTERFACE)
    foreach(property INCLUDE_DIRECTORIES SYSTEM_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                     COMPILE_FEATURES)
      get_target_property(value ${library} INTERFACE_${property})
      if(value)
        set_property(TARGET ${library}_usage PROPERTY INTERFACE_${property} "${value}")
      endif()
    endforeach()
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    if(links)
      # Outside libraries stay, link-only ones too: the shared library links them.
      qv_usage_items(usage layers ${links})
      set_property(TARGET ${library}_usage PROPERTY INTERFACE_LINK_LIBRARIES "${usage}")
    endif()
  endforeach()

  qv_link_layer_once(qv_platform_once ${platform})
  qv_link_layer_once(qv_app_once ${app})
  target_link_libraries(qv_app_once PUBLIC qv_platform_once)

  # Every other target links the twins and the shared libraries of their layers.
  foreach(target ${targets})
    if(target IN_LIST bundle OR target MATCHES "^qv_(platform|app)_once$")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
      continue()
    endif()
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL INTERFACE_LIBRARY)
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property ${properties})
      get_target_property(links ${target} ${property})
      if(links)
        qv_usage_items(usage layers ${links})
        if(layers)
          set_property(TARGET ${target} PROPERTY ${property} ${layers} ${usage})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
