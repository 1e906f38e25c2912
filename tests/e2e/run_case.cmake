# Runs the real executable on one transcript case and compares, byte for byte,
# what it wrote to standard output, every file it left in its working
# directory, and its exit status.
#
#   cmake -DPROGRAM=<exe> -DCASE_DIR=<dir> -DWORK_DIR=<scratch> -P run_case.cmake
#
# A case folder holds: args (one argument per line, may be empty), stdin,
# optionally tavro.ini (copied into the working directory), expected.console,
# expected.status, and expected.<name> for each file the run must leave.
# With expected.status 1, standard error must begin with a line end, then a
# line beginning "run-time error ", then a line beginning "- ".

foreach(var PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${CASE_DIR}/tavro.ini")
  file(COPY "${CASE_DIR}/tavro.ini" DESTINATION "${WORK_DIR}")
endif()

set(arguments "")
if(EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" arguments)
endif()

execute_process(
  COMMAND "${PROGRAM}" ${arguments}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${CASE_DIR}/stdin"
  OUTPUT_FILE "${WORK_DIR}/../${CASE_NAME}.stdout"
  ERROR_FILE "${WORK_DIR}/../${CASE_NAME}.stderr"
  RESULT_VARIABLE status
  TIMEOUT 600)

set(failures "")

file(READ "${CASE_DIR}/expected.status" expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT "${status}" STREQUAL "${expected_status}")
  string(APPEND failures "exit status ${status}, expected ${expected_status}\n")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  "${WORK_DIR}/../${CASE_NAME}.stdout" "${CASE_DIR}/expected.console"
  RESULT_VARIABLE differs)
if(differs)
  string(APPEND failures "console output differs from expected.console "
         "(diff ${WORK_DIR}/../${CASE_NAME}.stdout ${CASE_DIR}/expected.console)\n")
endif()

# Every file the run must leave, and no other.
file(GLOB expected_files RELATIVE "${CASE_DIR}" "${CASE_DIR}/expected.*")
list(REMOVE_ITEM expected_files expected.console expected.status)
set(wanted "")
foreach(expected IN LISTS expected_files)
  string(REGEX REPLACE "^expected\\." "" name "${expected}")
  list(APPEND wanted "${name}")
  if(NOT EXISTS "${WORK_DIR}/${name}")
    string(APPEND failures "the run left no file ${name}\n")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      "${WORK_DIR}/${name}" "${CASE_DIR}/${expected}" RESULT_VARIABLE differs)
    if(differs)
      string(APPEND failures "file ${name} differs from ${expected} "
             "(diff ${WORK_DIR}/${name} ${CASE_DIR}/${expected})\n")
    endif()
  endif()
endforeach()
file(GLOB left RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(REMOVE_ITEM left tavro.ini ${wanted})
if(left)
  string(APPEND failures "the run left unexpected files: ${left}\n")
endif()

if("${expected_status}" STREQUAL "1")
  file(READ "${WORK_DIR}/../${CASE_NAME}.stderr" stderr_text)
  if(NOT stderr_text MATCHES "^\r?\nrun-time error [^\n]*\n- ")
    string(APPEND failures "standard error lacks the run-time error report:\n${stderr_text}\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "case ${CASE_NAME}:\n${failures}")
endif()
