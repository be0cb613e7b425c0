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

# One GoogleTest program from the sources below DIRS. ENV lists "NAME=value" entries for its tests: they
# run (and are discovered) through "cmake -E env", because gtest_discover_tests keeps only the first entry
# of a list-valued ENVIRONMENT. The time zone and the tree paths need nothing here (tests/TestEnvironment.cpp
# and test_support's definitions).
function(brivel_add_test_program name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;ENV" ${ARGN})
  brivel_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/TestEnvironment.cpp)
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_ENV)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
