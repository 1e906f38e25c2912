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
  # 128-bit vectors for the double sum's lanes.
  target_compile_options(tavro_options INTERFACE -fwasm-exceptions -msimd128)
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

# tavro_library(NAME SOURCES ... [DEPS lib ...])
# Creates NAME (plain) and, when sanitized tests are on, NAME_asan, from the
# sources of the current folder of src/.
function(tavro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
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
endfunction()

# tavro_test(NAME SOURCES ... DEPS lib ...)
# A GoogleTest executable per module, registered with CTest, plain and sanitized.
function(tavro_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  if(TAVRO_SANITIZED_TESTS)
    set(asan_deps "")
    foreach(dep IN LISTS ARG_DEPS)
      list(APPEND asan_deps ${dep}_asan)
    endforeach()
    add_executable(${name}_asan ${ARG_SOURCES})
    target_include_directories(${name}_asan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_asan PRIVATE ${asan_deps} GTest::gtest_main)
    gtest_discover_tests(${name}_asan TEST_PREFIX "asan." DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
