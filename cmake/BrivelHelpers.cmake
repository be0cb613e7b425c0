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

# One GoogleTest program from the sources below DIR; ENV adds environment entries to each test.
function(brivel_add_test_program name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;ENV" ${ARGN})
  brivel_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env "TZ=Asia/Tokyo" "BRIVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "BRIVEL_BUILD_DIR=${CMAKE_BINARY_DIR}" ${ARG_ENV})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
