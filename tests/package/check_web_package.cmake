# Makes the web zip from a built tree and checks it: one folder
# corvane-web-<version>/ holding the site's files and the licence, those named
# and byte for byte,
# and, with BROWSER_CHECK, the unpacked page loaded and computing in Chromium.
#
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<built tree> -DSOURCE_DIR=<sources> -DWORK_DIR=<scratch>
#         -DVERSION=<version> -DSITE=<site or empty> "-DSITE_FILES=<names>"
#         "-DBROWSER_CHECK=<command>"
#         -P check_web_package.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SITE)
  message(STATUS "skipped: the page is not built: needs Debian's emscripten, nodejs and node-acorn (.ci/run installs them)")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CPACK} --config "${BUILD_DIR}/CPackConfig.cmake" -G ZIP -B "${WORK_DIR}/out"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(zip "${WORK_DIR}/out/corvane-web-${VERSION}.zip")
if(status OR NOT EXISTS "${zip}")
  message(FATAL_ERROR "CPack made no corvane-web-${VERSION}.zip (status ${status}):\n${output}")
endif()

file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${WORK_DIR}/unpacked")
set(top "${WORK_DIR}/unpacked/corvane-web-${VERSION}")
file(GLOB_RECURSE unpacked RELATIVE "${top}" "${WORK_DIR}/unpacked/*")
list(SORT unpacked)
set(expected ${SITE_FILES} LICENSE)
list(SORT expected)
if(NOT unpacked STREQUAL expected)
  message(FATAL_ERROR "the zip's corvane-web-${VERSION}/ holds ${unpacked}, not ${expected}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${top}/LICENSE" "${SOURCE_DIR}/LICENSE"
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the zip's LICENSE is not the source tree's")
endif()
list(REMOVE_ITEM unpacked LICENSE)
foreach(name index.html corvane_core.js corvane_core.wasm)
  if(NOT name IN_LIST unpacked)
    message(FATAL_ERROR "the zip holds no ${name}")
  endif()
endforeach()
foreach(name IN LISTS unpacked)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${top}/${name}" "${SITE}/${name}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} in the zip is not the site's")
  endif()
endforeach()

if(NOT BROWSER_CHECK)
  message(STATUS "skipped: the zip's files are the site's, but its page is not opened: needs chromium and web/node_modules (npm ci in web/, as .ci/run does)")
  return()
endif()
execute_process(COMMAND ${BROWSER_CHECK} --site "${top}" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "the zip's page in Chromium: status ${status}")
endif()
