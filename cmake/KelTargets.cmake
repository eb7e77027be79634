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

# kel_module_folder(folder)
#   One OBJECT library per module folder, gathered into the module's shared library.
#   A folder without sources yet contributes nothing.
function(kel_module_folder folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set_property(GLOBAL APPEND PROPERTY KEL_MODULE_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(_sources)
    add_library(KelM2Tuv_${folder} OBJECT ${_sources})
    set_property(GLOBAL APPEND PROPERTY KEL_MODULE_FOLDERS KelM2Tuv_${folder})
  endif()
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
