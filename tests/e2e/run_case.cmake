# Runs the real executable on one transcript case and compares, byte for byte,
# what it wrote to standard output and standard error, every file it left in
# its working directory, and its exit status.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<dir> -DWORK_DIR=<scratch>
#         -DEXAMPLES_DIR=<examples/> -P run_case.cmake
#
# With -DADDRESS_LIMIT_KB=<n> the program runs under `ulimit -v n` (and an
# 8 MB stack size), which leaves room for only a few thread stacks. With
# TAVRO_SIMD set to a loop this processor lacks, the case prints "SKIPPED: "
# and ends without comparing anything.
#
# A case folder holds: args (one argument per line, may be empty), stdin,
# optionally tavro.ini (copied into the working directory), before.<name> for
# each file that is there before the run, expected.console, expected.status,
# and expected.<name> for each file the run must leave. A file `examples` may
# name files of examples/ that stand in for the case's own, one pair a line:
# "cone.answers stdin", "tavro.ini tavro.ini".
# Standard error: with expected.stderr, exactly that; otherwise, with
# expected.status 1, a line end, then a line beginning "run-time error ",
# then a line beginning "- "; otherwise nothing.

foreach(var PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()

set(stdin_file "${CASE_DIR}/stdin")
set(ini_file "${CASE_DIR}/tavro.ini")
if(EXISTS "${CASE_DIR}/examples")
  file(STRINGS "${CASE_DIR}/examples" pairs)
  foreach(pair IN LISTS pairs)
    string(REGEX MATCH "^([^ ]+) ([^ ]+)$" matched "${pair}")
    if(CMAKE_MATCH_2 STREQUAL "stdin")
      set(stdin_file "${EXAMPLES_DIR}/${CMAKE_MATCH_1}")
    elseif(CMAKE_MATCH_2 STREQUAL "tavro.ini")
      set(ini_file "${EXAMPLES_DIR}/${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "case ${CASE_NAME}: cannot use '${pair}' from examples/")
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${ini_file}")
  configure_file("${ini_file}" "${WORK_DIR}/tavro.ini" COPYONLY)
endif()
file(GLOB before_files RELATIVE "${CASE_DIR}" "${CASE_DIR}/before.*")
foreach(before IN LISTS before_files)
  string(REGEX REPLACE "^before\\." "" name "${before}")
  configure_file("${CASE_DIR}/${before}" "${WORK_DIR}/${name}" COPYONLY)
endforeach()

set(arguments "")
if(EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" arguments)
endif()

set(command "${PROGRAM}" ${arguments})
if(DEFINED ADDRESS_LIMIT_KB)
  set(command sh -c
    "ulimit -s 8192 2>/dev/null || : && ulimit -v ${ADDRESS_LIMIT_KB} && exec \"$0\" \"$@\""
    ${command})
endif()

execute_process(
  COMMAND ${command}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${stdin_file}"
  OUTPUT_FILE "${WORK_DIR}/../${CASE_NAME}.stdout"
  ERROR_FILE "${WORK_DIR}/../${CASE_NAME}.stderr"
  RESULT_VARIABLE status
  TIMEOUT 600)

# A vector loop forced by TAVRO_SIMD that this processor lacks: the case
# cannot be run here, which is told as a skip, never as a pass.
file(READ "${WORK_DIR}/../${CASE_NAME}.stderr" stderr_text)
if(DEFINED ENV{TAVRO_SIMD} AND "${status}" STREQUAL "1" AND
   stderr_text MATCHES "TAVRO_SIMD=[^\n]*: this processor cannot run it")
  message("SKIPPED: this processor cannot run the $ENV{TAVRO_SIMD} loop")
  return()
endif()

set(failures "")

# Appends to `failures` when file `actual` differs from `expected`, naming it `what`.
function(compare_bytes actual expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${expected}"
    RESULT_VARIABLE differs)
  if(differs)
    set(failures "${failures}${what} differs (diff ${actual} ${expected})\n" PARENT_SCOPE)
  endif()
endfunction()

file(READ "${CASE_DIR}/expected.status" expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT "${status}" STREQUAL "${expected_status}")
  string(APPEND failures "exit status ${status}, expected ${expected_status}\n")
endif()

compare_bytes("${WORK_DIR}/../${CASE_NAME}.stdout" "${CASE_DIR}/expected.console" "console output")

# Every file the run must leave, and no other.
file(GLOB expected_files RELATIVE "${CASE_DIR}" "${CASE_DIR}/expected.*")
list(REMOVE_ITEM expected_files expected.console expected.status expected.stderr)
set(wanted "")
foreach(expected IN LISTS expected_files)
  string(REGEX REPLACE "^expected\\." "" name "${expected}")
  list(APPEND wanted "${name}")
  if(NOT EXISTS "${WORK_DIR}/${name}")
    string(APPEND failures "the run left no file ${name}\n")
  else()
    compare_bytes("${WORK_DIR}/${name}" "${CASE_DIR}/${expected}" "file ${name}")
  endif()
endforeach()
file(GLOB left RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(REMOVE_ITEM left tavro.ini ${wanted})
if(left)
  string(APPEND failures "the run left unexpected files: ${left}\n")
endif()

if(EXISTS "${CASE_DIR}/expected.stderr")
  compare_bytes("${WORK_DIR}/../${CASE_NAME}.stderr" "${CASE_DIR}/expected.stderr" "standard error")
elseif("${expected_status}" STREQUAL "1")
  if(NOT stderr_text MATCHES "^\r?\nrun-time error [^\n]*\n- ")
    string(APPEND failures "standard error lacks the run-time error report:\n${stderr_text}\n")
  endif()
elseif(NOT stderr_text STREQUAL "")
  string(APPEND failures "unexpected text on standard error:\n${stderr_text}\n")
endif()

if(failures)
  message(FATAL_ERROR "case ${CASE_NAME}:\n${failures}")
endif()
