# Every outside library, found once here so that each layer links the same imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
find_package(pugixml CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(RapidJSON CONFIG QUIET)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Without JAVA_HOME, take the JDK that the javac on PATH belongs to.
if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  find_program(BRIVEL_JAVAC javac)
  if(BRIVEL_JAVAC)
    file(REAL_PATH ${BRIVEL_JAVAC} javac_real)
    get_filename_component(javac_bin ${javac_real} DIRECTORY)
    get_filename_component(JAVA_HOME ${javac_bin} DIRECTORY)
  endif()
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java COMPONENTS Development)

# libdeflate, linked statically: the engine's quick PNG path takes only its zlib inflate and CRC-32, and
# the programs start without one more shared library to map.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_STATIC_LIBRARY NAMES libdeflate.a REQUIRED)
add_library(deps_libdeflate INTERFACE)
target_include_directories(deps_libdeflate SYSTEM INTERFACE ${LIBDEFLATE_INCLUDE_DIR})
target_link_libraries(deps_libdeflate INTERFACE ${LIBDEFLATE_STATIC_LIBRARY})

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(deps_rapidjson INTERFACE)
target_include_directories(deps_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
# Keep RapidJSON's std::string helpers available to the engine's JSON reader.
target_compile_definitions(deps_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

# JNI headers only: the engine opens libjvm (JAVA_JVM_LIBRARY) itself when a Java VM is started.
add_library(deps_jni INTERFACE)
target_include_directories(deps_jni SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})

if(BRIVEL_TESTS)
  find_package(GTest REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)  # the layer check
  include(GoogleTest)
endif()
if(BRIVEL_BENCH)
  find_package(benchmark REQUIRED)
endif()
