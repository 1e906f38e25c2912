# Build options shared by every target, and two helpers that build each library
# and each test twice: once plain, once with the address and undefined-behaviour
# sanitizers (suffix _asan), so that one build tree and one ctest run cover both.

# Floating point must stay exactly as written: no contraction into fused
# multiply-adds, no reassociation. Every target gets these flags.
add_library(tavro_options INTERFACE)
target_compile_options(tavro_options INTERFACE
  -ffp-contract=off -fno-fast-math
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
if(TAVRO_WERROR)
  target_compile_options(tavro_options INTERFACE -Werror)
endif()

add_library(tavro_asan_options INTERFACE)
target_link_libraries(tavro_asan_options INTERFACE tavro_options)
set(_tavro_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(tavro_asan_options INTERFACE ${_tavro_san} -D_GLIBCXX_ASSERTIONS)
target_link_options(tavro_asan_options INTERFACE ${_tavro_san})

# tavro_library(NAME SOURCES ... [DEPS lib ...])
# Creates NAME (plain) and, when sanitized tests are on, NAME_asan.
function(tavro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC tavro_options ${ARG_DEPS})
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
    target_include_directories(${name}_asan PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name}_asan PUBLIC tavro_asan_options ${asan_deps})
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
