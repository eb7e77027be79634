# Helpers shared by the folders' CMakeLists. Each folder's sources are globbed, so that a new
# class file needs no edit of any build file.

# kel_platform_library(NAME folder DEPS ... OCCT ...)
#   One shared library per platform folder. OCCT libraries are linked privately: their
#   headers are seen only by this folder's .cpp files, as system headers.
function(kel_platform_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;OCCT" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    # A folder not written yet: its headers and dependencies only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} SHARED ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_OCCT)
    target_include_directories(${name} SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_OCCT})
  endif()
endfunction()

# kel_module_folder(folder [CHECK_HEADERS] SEES dir...)
#   One OBJECT library per module folder, gathered into the module's shared library. Its files
#   see the module's headers of the folders SEES names only: an include of any other folder's
#   header does not compile. A folder without sources yet contributes nothing.
#   CHECK_HEADERS: every header of the folder that stands on its own (it starts with
#   "#pragma once"; a table read under macros does not) is also compiled, in one file of the
#   build tree, against those folders alone, so that a header read only by the folders above cannot include
#   upwards either. That object library is built with the module and linked nowhere.
function(kel_module_folder folder)
  cmake_parse_arguments(ARG "CHECK_HEADERS" "" "SEES" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB _sources CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_library(KelM2Tuv_${folder} OBJECT ${_sources})
  target_include_directories(KelM2Tuv_${folder} PRIVATE ${ARG_SEES})
  set_property(GLOBAL APPEND PROPERTY KEL_MODULE_FOLDERS KelM2Tuv_${folder})
  if(NOT ARG_CHECK_HEADERS)
    return()
  endif()
  file(GLOB _headers CONFIGURE_DEPENDS ${_dir}/*.h)
  set(_text "// Made by the build: every header of module/${folder}, compiled against its floors alone.\n")
  foreach(_h ${_headers})
    file(READ ${_h} _start LIMIT 16)
    if(NOT _start MATCHES "^#pragma once")
      continue()
    endif()
    get_filename_component(_name ${_h} NAME)
    string(APPEND _text "#include \"${_name}\"\n")
  endforeach()
  set(_check ${CMAKE_CURRENT_BINARY_DIR}/floors/KelM2Tuv_${folder}_headers.cpp)
  # Written only when it changes, so that a configure run rebuilds nothing.
  file(CONFIGURE OUTPUT ${_check} CONTENT "${_text}" @ONLY)
  add_library(KelM2Tuv_${folder}_headers OBJECT ${_check})
  target_include_directories(KelM2Tuv_${folder}_headers PRIVATE ${ARG_SEES})
  set_property(GLOBAL APPEND PROPERTY KEL_MODULE_HEADER_CHECKS KelM2Tuv_${folder}_headers)
endfunction()

# kel_test_folder_at(name dir [FULL_STACKS] DEPS ...)
#   One GoogleTest executable per test folder; each case is discovered and runs in its own
#   process, since much of the module's state is read once per process. The sanitizer
#   defaults and the fixture builders are linked into every executable. The library path
#   names the library folder: under the sanitizer, a library loaded at run time is looked
#   up on behalf of the sanitizer's runtime, whose RUNPATH is not ours.
#   FULL_STACKS: the cases unwind whole stacks at each allocation, slower, so that the leak
#   suppressions, which name Open CASCADE's functions, match (the kernel has no frame
#   pointers, and the fast unwinder stops in it).
function(kel_test_folder_at name dir)
  cmake_parse_arguments(ARG "FULL_STACKS" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} KelTestSupport GTest::gtest GTest::gmock GTest::gtest_main)
  set(_work ${CMAKE_CURRENT_BINARY_DIR}/work/${name})
  file(MAKE_DIRECTORY ${_work})
  set(_stacks "")
  if(ARG_FULL_STACKS)
    set(_stacks ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${_work}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "KEL_DEBUG_DIR=${_work}" ${_stacks})
endfunction()
