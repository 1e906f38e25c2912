# Builds the page's Emscripten tree inside a native build:
#
#   cmake -DBUILD_DIR=DIR -DTARGETS=a,b -P build_site.cmake
#
# with as many jobs as the build that runs it. Ninja and make share no job
# slots with a build tool started below them, so the inner build takes the -j
# of the nearest ninja or make above this process; where that tool was started
# without one, the inner build is left to the same tool's own default (ninja's
# from the processor count, make's one job at a time).

set(jobs "")
set(pid self)
foreach(depth RANGE 12)
  if(NOT EXISTS /proc/${pid}/stat)
    break()
  endif()
  file(READ /proc/${pid}/stat stat)
  # The parent's id follows the command's name (in parentheses) and its state.
  string(REGEX REPLACE ".*\\) . ([0-9]+) .*" "\\1" parent "${stat}")
  if(parent STREQUAL "${stat}" OR parent LESS_EQUAL 1 OR NOT EXISTS /proc/${parent}/cmdline)
    break()
  endif()
  file(STRINGS /proc/${parent}/cmdline arguments)
  list(GET arguments 0 tool)
  get_filename_component(tool "${tool}" NAME)
  if(tool STREQUAL "ninja")
    # -j N, -jN
    list(FIND arguments -j at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET arguments ${at} jobs)
    else()
      list(FILTER arguments INCLUDE REGEX "^-j[0-9]+$")
      string(REPLACE "-j" "" jobs "${arguments}")
    endif()
    break()
  elseif(tool MATCHES "^g?make$")
    # A make below another reads the first one's -j from MAKEFLAGS; a bare
    # -j sets no limit.
    if("$ENV{MAKEFLAGS}" MATCHES "(^| )-j([0-9]*)( |$)")
      set(jobs "${CMAKE_MATCH_2}")
    else()
      set(jobs 1)
    endif()
    break()
  endif()
  set(pid ${parent})
endforeach()

set(parallel "")
if(NOT jobs STREQUAL "")
  set(parallel --parallel ${jobs})
endif()
string(REPLACE "," ";" targets "${TARGETS}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} ${parallel}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The page's WebAssembly build failed (${status})")
endif()
