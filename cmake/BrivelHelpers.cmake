# Sources of a folder tree, found anew on every build so that adding a file needs no CMake edit.
function(brivel_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One GoogleTest program from the sources below DIRS. GAME links the game's core and its test support;
# without it the program sees the engine alone, so that it does not relink when the game changes. ENV
# lists "NAME=value" entries for its tests: they run (and are discovered) through "cmake -E env", because
# gtest_discover_tests keeps only the first entry of a list-valued ENVIRONMENT. The time zone and the tree
# paths need nothing here (tests/TestEnvironment.cpp and test_support_engine's definitions). SKIP is a
# GoogleTest pattern of tests left out of the discovered entries (a long test gets an entry of its own).
function(brivel_add_test_program name)
  cmake_parse_arguments(ARG "GAME" "SKIP" "DIRS;LIBS;ENV" ${ARGN})
  brivel_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
  if(ARG_GAME)
    target_link_libraries(${name} PRIVATE brivel_core test_support_game)
  endif()
  # Tests sit on top: they see the engine's internal headers too (the renderer back-ends).
  target_link_libraries(${name} PRIVATE test_support_engine eng_internal_headers ${ARG_LIBS} GTest::gtest
    GTest::gmock GTest::gtest_main)
  if(ARG_ENV)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENV}")
  endif()
  if(ARG_SKIP)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
      TEST_FILTER "-${ARG_SKIP}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# Include roots of the layers live in the build tree, so that a root holds one layer and keeps its
# spelling ("engine/base/Ref.h", "devserver/DevServer.h") without the source root on the path.
set(BRIVEL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Fills the include root NAME with symbolic links <root>/<PREFIX>/<file> -> <DIR>/<file> for each FILES
# entry (relative to DIR); links left from an earlier configure that are no longer listed go. The root's
# path is returned in OUT.
function(layer_header_root out name)
  cmake_parse_arguments(ARG "" "PREFIX;DIR" "FILES" ${ARGN})
  set(root ${BRIVEL_INCLUDE_ROOTS}/${name})
  set(wanted)
  foreach(file IN LISTS ARG_FILES)
    set(link ${root}/${ARG_PREFIX}/${file})
    list(APPEND wanted ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${ARG_DIR}/${file} ${link} SYMBOLIC)
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
  foreach(link IN LISTS present)
    if(NOT link IN_LIST wanted)
      file(REMOVE ${link})
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
