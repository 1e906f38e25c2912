# The checks both Debian packages get, included by the scripts that check
# them: CPack run on a built tree, the control fields, the exact list of files,
# lintian, the documents against their sources, their links, and no trace of
# the build tree.
# A failed check is collected and the script goes on; report_failures() at its
# end stops it with them all.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../doc_links.cmake)

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
find_program(GZIP gzip)
find_program(LINTIAN lintian)
# Says "skipped: " (which CTest shows as a skipped test) and returns from the
# script when a tool the packages need is missing.
macro(skip_without_debian_tools)
  if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS OR NOT DPKG_PARSECHANGELOG OR NOT MADE)
    message(STATUS "skipped: needs dpkg-deb, dpkg-dev and gzip; .ci/run installs them")
    return()
  endif()
endmacro()

function(fail text)
  set_property(GLOBAL APPEND_STRING PROPERTY package_failures "${text}\n")
endfunction()

function(report_failures)
  get_property(failures GLOBAL PROPERTY package_failures)
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
endfunction()

# Runs a command that must succeed; its standard output goes to `out`.
function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status)
    message(FATAL_ERROR "${ARGN}\nended with ${status}:\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The packages of each generator given, made afresh into WORK_DIR/out.
function(make_packages)
  file(REMOVE_RECURSE "${WORK_DIR}")
  foreach(generator IN LISTS ARGN)
    run(made ${CPACK} --config "${BUILD_DIR}/CPackConfig.cmake" -G ${generator} -B "${WORK_DIR}/out")
  endforeach()
endfunction()

# The made Debian package `name` of VERSION for this machine: its file in
# `out`, its architecture in `arch_out`.
function(debian_package out arch_out name)
  run(arch dpkg --print-architecture)
  string(STRIP "${arch}" arch)
  set(deb "${WORK_DIR}/out/${name}_${VERSION}_${arch}.deb")
  if(NOT EXISTS "${deb}")
    file(GLOB made RELATIVE "${WORK_DIR}/out" "${WORK_DIR}/out/*.*")
    message(FATAL_ERROR "no ${name}_${VERSION}_${arch}.deb; CPack made: ${made}")
  endif()
  set(${out} "${deb}" PARENT_SCOPE)
  set(${arch_out} "${arch}" PARENT_SCOPE)
endfunction()

# dpkg-deb --info matches each pattern given.
function(expect_fields deb)
  run(info ${DPKG_DEB} --info "${deb}")
  foreach(field IN LISTS ARGN)
    if(NOT info MATCHES "${field}")
      string(STRIP "${field}" shown)
      fail("dpkg-deb --info lacks '${shown}':\n${info}")
    endif()
  endforeach()
endfunction()

# The package holds the files given (a symbolic link among them by its own
# name), each once, owned by root and readable by all, and nothing else.
function(expect_files deb)
  set(expected ${ARGN})
  run(contents ${DPKG_DEB} --contents "${deb}")
  string(REGEX REPLACE "\n$" "" contents "${contents}")
  string(REPLACE "\n" ";" entries "${contents}")
  set(files "")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^([-dl])([-rwx]+) root/root +[0-9]+ [-0-9]+ [:0-9]+ \\./([^ ]*)( -> [^ ]+)?$")
      fail("not a root-owned file, folder or link: ${entry}")
    elseif(CMAKE_MATCH_1 STREQUAL "l")
      list(APPEND files "${CMAKE_MATCH_3}")
    elseif(CMAKE_MATCH_1 STREQUAL "-")
      list(APPEND files "${CMAKE_MATCH_3}")
      if(NOT CMAKE_MATCH_2 MATCHES "^rw[-x]r-[-x]r-[-x]$")
        fail("unusual permissions: ${entry}")
      endif()
    endif()
  endforeach()
  list(SORT files)
  list(SORT expected)
  if(NOT files STREQUAL expected)
    string(REPLACE ";" "\n  " files "${files}")
    string(REPLACE ";" "\n  " expected "${expected}")
    fail("${deb} holds\n  ${files}\nnot\n  ${expected}")
  endif()
endfunction()

# lintian's errors and warnings; each package's overrides are explained in
# their source, packaging/<package>.lintian-overrides.
function(lint deb)
  if(NOT LINTIAN)
    message(STATUS "lintian is not installed: ${deb} is not linted")
    return()
  endif()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning "${deb}"
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  if(status OR said MATCHES "(^|\n)[EW]: ")
    fail("lintian on ${deb} (status ${status}):\n${said}${errors}")
  endif()
endfunction()

# Unpacked as dpkg would, into `root`.
function(unpack deb root)
  run(unpacked ${DPKG_DEB} -x "${deb}" "${root}")
endfunction()

# Each pair "<source>:<packed>" of ARGN (source under SOURCE_DIR, packed under
# `root`): a packed name ending .gz is its source compressed, any other its copy.
function(expect_sources root)
  foreach(pair IN LISTS ARGN)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 packed)
    set(file "${root}/${packed}")
    set(status 0)
    if(packed MATCHES "\\.gz$")
      set(file "${WORK_DIR}/unpacked.out")
      execute_process(COMMAND ${GZIP} -dc "${root}/${packed}" OUTPUT_FILE "${file}"
        RESULT_VARIABLE status)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${file}" "${SOURCE_DIR}/${source}"
      RESULT_VARIABLE differs)
    if(status OR differs)
      fail("${packed} is not ${source}")
    endif()
    file(REMOVE "${WORK_DIR}/unpacked.out")
  endforeach()
endfunction()

# The Debian changelog as dpkg-parsechangelog reads it: the source corvane, the
# newest entry this version.
function(expect_debian_changelog packed)
  execute_process(COMMAND ${GZIP} -dc "${packed}" OUTPUT_FILE "${WORK_DIR}/changelog.Debian")
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l "${WORK_DIR}/changelog.Debian" --all
    RESULT_VARIABLE status OUTPUT_VARIABLE parsed ERROR_VARIABLE errors)
  if(status OR errors OR NOT parsed MATCHES "^Source: corvane\nVersion: ${VERSION}\n")
    fail("${packed}, read by dpkg-parsechangelog (status ${status}):\n${parsed}${errors}")
  endif()
endfunction()

# No unpacked file names the build tree (a run path, a generated path).
function(expect_no_build_tree root)
  file(GLOB_RECURSE unpacked_files "${root}/*")
  foreach(file IN LISTS unpacked_files)
    file(STRINGS "${file}" text)
    string(FIND "${text}" "${BUILD_DIR}" at)
    if(at GREATER -1)
      fail("${file} names the build tree ${BUILD_DIR}")
    endif()
  endforeach()
endfunction()
