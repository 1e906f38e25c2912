# Build settings shared by every target, and two helpers that build each library
# and each test twice: once plain, once with the address and undefined-behaviour
# sanitizers (suffix _asan), so that one build tree and one ctest run cover both.

set(_tavro_gnu_like "$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>,$<CXX_COMPILER_ID:AppleClang>>")
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang|MSVC")
  message(WARNING "No exact floating-point flags known for ${CMAKE_CXX_COMPILER_ID}: "
                  "results may differ from the reference runs")
endif()

# Floating point must stay exactly as written: no contraction into fused
# multiply-adds, no reassociation. These flags go on every target of the tree,
# tests and benchmark included, whatever the build type.
add_compile_options(
  "$<${_tavro_gnu_like}:-ffp-contract=off;-fno-fast-math>"
  "$<$<CXX_COMPILER_ID:MSVC>:/fp:precise>")

# The warning set, for the program's own code (linked by every library and test).
add_library(tavro_options INTERFACE)
target_compile_options(tavro_options INTERFACE
  "$<${_tavro_gnu_like}:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wconversion;-Wsign-conversion;-Wold-style-cast>"
  "$<$<CXX_COMPILER_ID:MSVC>:/W4>")
if(EMSCRIPTEN)
  # The run's failures travel as C++ exceptions; WebAssembly's own handle them.
  # 128-bit vectors for the double sum's lanes. With -msse2 Eigen takes its
  # two-double packet path as on the native build (whose x86-64 baseline has
  # it), on Emscripten's emulation of those instructions, so its LU and matrix
  # exponential add in the native order and give the native bits (Eigen's
  # copy for WebAssembly: WebAssemblyHostHeaders.cmake). Eigen counts 16
  # vector registers on x86-64 and 8 on any 32-bit target, and shapes its
  # products' blocks by them: told the native count, it blocks as natively.
  target_compile_options(tavro_options INTERFACE -fwasm-exceptions -msimd128 -msse2
    -DEIGEN_ARCH_DEFAULT_NUMBER_OF_REGISTERS=16)
  target_link_options(tavro_options INTERFACE -fwasm-exceptions -msimd128)
endif()
if(TAVRO_WERROR)
  target_compile_options(tavro_options INTERFACE
    "$<${_tavro_gnu_like}:-Werror>" "$<$<CXX_COMPILER_ID:MSVC>:/WX>")
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND (TAVRO_SANITIZE OR TAVRO_SANITIZED_TESTS))
  message(STATUS "No sanitizers with ${CMAKE_CXX_COMPILER_ID}: sanitized builds are off")
  set(TAVRO_SANITIZE OFF)
  set(TAVRO_SANITIZED_TESTS OFF)
endif()
set(_tavro_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(TAVRO_SANITIZE)
  # The whole tree sanitized: the plain targets are the checked ones.
  add_compile_options(${_tavro_san} -D_GLIBCXX_ASSERTIONS)
  add_link_options(${_tavro_san})
  set(TAVRO_SANITIZED_TESTS OFF)
endif()

add_library(tavro_asan_options INTERFACE)
target_link_libraries(tavro_asan_options INTERFACE tavro_options)
target_compile_options(tavro_asan_options INTERFACE ${_tavro_san} -D_GLIBCXX_ASSERTIONS)
target_link_options(tavro_asan_options INTERFACE ${_tavro_san})

# The thread sanitizer, for the libraries and tests that ask for it (suffix
# _tsan), where a program built with it runs on this machine: it needs an
# address space laid out as it expects, which some kernels' randomisation
# defeats.
if(TAVRO_THREAD_SANITIZED_TESTS AND (TAVRO_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"))
  set(TAVRO_THREAD_SANITIZED_TESTS OFF)
endif()
set(_tavro_tsan -fsanitize=thread -fno-omit-frame-pointer)
if(TAVRO_THREAD_SANITIZED_TESTS)
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_FLAGS ${_tavro_tsan})
  set(CMAKE_REQUIRED_LINK_OPTIONS ${_tavro_tsan})
  check_cxx_source_runs([[
    #include <thread>
    int main() { int x = 0; std::thread t([&x] { x = 1; }); t.join(); return x - 1; }]]
    TAVRO_THREAD_SANITIZER_RUNS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT TAVRO_THREAD_SANITIZER_RUNS)
    set(TAVRO_THREAD_SANITIZED_TESTS OFF)
    set(TAVRO_THREAD_SANITIZER_MISSING "a program built with -fsanitize=thread does not run here")
  endif()
endif()
add_library(tavro_tsan_options INTERFACE)
target_link_libraries(tavro_tsan_options INTERFACE tavro_options)
target_compile_options(tavro_tsan_options INTERFACE ${_tavro_tsan})
target_link_options(tavro_tsan_options INTERFACE ${_tavro_tsan})

# Generated headers (the version) live under the build tree, in a root of
# their folder's own: generated/FOLDER/FOLDER/x.h is seen where FOLDER/x.h is.
set(TAVRO_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# Each library exposes only its own folder of src/: a link in the build tree
# puts src/FOLDER on an include path of its own, so "FOLDER/x.h" is found only
# by the library itself and by what links it. The build thereby enforces the
# direction of the dependencies.
function(_tavro_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The shared types and precision helpers of src/common/: header-only, used by
# every library.
_tavro_include_root(common _tavro_common_root)
add_library(tavro_common INTERFACE)
target_include_directories(tavro_common INTERFACE ${_tavro_common_root})

# tavro_library(NAME [THREAD_SANITIZED] SOURCES ... [DEPS lib ...])
# Creates NAME (plain) and, when sanitized tests are on, NAME_asan, from the
# sources of the current folder of src/; with THREAD_SANITIZED, when those
# tests are on, NAME_tsan too (its tavro_ dependencies must have one).
function(tavro_library name)
  cmake_parse_arguments(ARG "THREAD_SANITIZED" "" "SOURCES;DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  _tavro_include_root(${folder} root)
  set(generated "")
  if(EXISTS ${TAVRO_GENERATED_DIR}/${folder})
    set(generated ${TAVRO_GENERATED_DIR}/${folder})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root} ${generated})
  target_link_libraries(${name} PUBLIC tavro_options tavro_common ${ARG_DEPS})
  if(TAVRO_SANITIZED_TESTS)
    set(asan_deps "")
    foreach(dep IN LISTS ARG_DEPS)
      if(dep MATCHES "^tavro_")
        list(APPEND asan_deps ${dep}_asan)
      else()
        list(APPEND asan_deps ${dep})
      endif()
    endforeach()
    add_library(${name}_asan STATIC ${ARG_SOURCES})
    target_include_directories(${name}_asan PUBLIC ${root} ${generated})
    target_link_libraries(${name}_asan PUBLIC tavro_asan_options tavro_common ${asan_deps})
  endif()
  if(TAVRO_THREAD_SANITIZED_TESTS AND ARG_THREAD_SANITIZED)
    list(TRANSFORM ARG_DEPS REPLACE "^(tavro_.*)$" "\\1_tsan" OUTPUT_VARIABLE tsan_deps)
    add_library(${name}_tsan STATIC ${ARG_SOURCES})
    target_include_directories(${name}_tsan PUBLIC ${root} ${generated})
    target_link_libraries(${name}_tsan PUBLIC tavro_tsan_options tavro_common ${tsan_deps})
  endif()
endfunction()

# Each test takes one of the processors ctest finds when it starts
# (test_processors.cmake.in), so that as many tests run at once as the machine
# has processors for them. gtest_discover_tests takes
# PROPERTIES ${TAVRO_TEST_PROCESSOR}; a folder that adds tests otherwise calls
# tavro_tests_take_a_processor() once, anywhere in its CMakeLists.txt.
set(TAVRO_TEST_PROCESSOR RESOURCE_GROUPS cpus:1)
if(TAVRO_TESTS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/test_processors.cmake.in
    ${PROJECT_BINARY_DIR}/test_processors.cmake @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${PROJECT_BINARY_DIR}/test_processors.cmake)
endif()
function(tavro_tests_take_a_processor)
  cmake_language(DEFER CALL _tavro_tests_take_a_processor)
endfunction()
function(_tavro_tests_take_a_processor)
  get_directory_property(tests TESTS)
  if(tests)
    set_tests_properties(${tests} PROPERTIES ${TAVRO_TEST_PROCESSOR})
  endif()
endfunction()

# tavro_test(NAME SOURCES ... DEPS lib ...)
# A GoogleTest executable per module, registered with CTest, plain and sanitized.
function(tavro_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${TAVRO_TEST_PROCESSOR})
  if(TAVRO_SANITIZED_TESTS)
    set(asan_deps "")
    foreach(dep IN LISTS ARG_DEPS)
      list(APPEND asan_deps ${dep}_asan)
    endforeach()
    add_executable(${name}_asan ${ARG_SOURCES})
    target_include_directories(${name}_asan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_asan PRIVATE ${asan_deps} GTest::gtest_main)
    gtest_discover_tests(${name}_asan TEST_PREFIX "asan." DISCOVERY_TIMEOUT 60
      PROPERTIES ${TAVRO_TEST_PROCESSOR})
  endif()
endfunction()

# tavro_thread_sanitized_test(NAME SOURCES ... DEPS lib ...)
# NAME_tsan of the sources against the DEPS' _tsan libraries, its tests
# prefixed "tsan.", when the thread-sanitized tests are on; where the
# sanitizer cannot run here, one test says so and is shown as skipped.
function(tavro_thread_sanitized_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TAVRO_THREAD_SANITIZER_MISSING)
    add_test(NAME tsan.${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${TAVRO_THREAD_SANITIZER_MISSING}")
    set_tests_properties(tsan.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
  endif()
  if(NOT TAVRO_THREAD_SANITIZED_TESTS)
    return()
  endif()
  list(TRANSFORM ARG_DEPS APPEND _tsan)
  add_executable(${name}_tsan ${ARG_SOURCES})
  target_include_directories(${name}_tsan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tsan PRIVATE ${ARG_DEPS} GTest::gtest_main)
  # A report fails the test, with both threads' stacks.
  gtest_discover_tests(${name}_tsan TEST_PREFIX "tsan." DISCOVERY_TIMEOUT 60
    PROPERTIES ${TAVRO_TEST_PROCESSOR} ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endfunction()
