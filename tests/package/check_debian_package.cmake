# Makes the Debian package and its archive from a built tree and checks them
# as a user would meet them: the control fields, the exact list of files (so
# nothing of the build tree), lintian where installed, the documents against
# their sources, the archive against the package, and the program unpacked
# from the package run on the three examples from another folder, against
# their end-to-end cases.
#
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<built tree> -DSOURCE_DIR=<sources>
#         -DWORK_DIR=<scratch> -DVERSION=<debian version> -DMADE=<gzip or empty>
#         -P check_debian_package.cmake

cmake_minimum_required(VERSION 3.25)

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
find_program(GZIP gzip)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS OR NOT DPKG_PARSECHANGELOG OR NOT MADE)
  message(STATUS "skipped: needs dpkg-deb, dpkg-dev and gzip; .ci/run installs them")
  return()
endif()

set(failures "")
function(fail text)
  set(failures "${failures}${text}\n" PARENT_SCOPE)
endfunction()

# Runs a command that must succeed; its standard output goes to `out`.
function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(status)
    message(FATAL_ERROR "${ARGN}\nended with ${status}:\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
foreach(generator DEB TGZ)
  run(made ${CPACK} --config "${BUILD_DIR}/CPackConfig.cmake" -G ${generator} -B "${WORK_DIR}/out")
endforeach()
run(arch dpkg --print-architecture)
string(STRIP "${arch}" arch)
set(deb "${WORK_DIR}/out/corvane_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made RELATIVE "${WORK_DIR}/out" "${WORK_DIR}/out/*.*")
  message(FATAL_ERROR "no corvane_${VERSION}_${arch}.deb; CPack made: ${made}")
endif()

# The control fields.
run(info ${DPKG_DEB} --info "${deb}")
foreach(field
    "\n Package: corvane\n" "\n Version: ${VERSION}\n" "\n Architecture: ${arch}\n"
    "\n Section: electronics\n" "\n Priority: optional\n" "\n Maintainer: [^\n]+ <[^\n]+@[^\n]+>\n"
    "\n Depends: [^\n]*libc6 \\(>= [^\n]*libstdc\\+\\+6 \\(>= "
    "\n Description: coupling calculator for air-cored resonant transformers\n  Corvane works out ")
  if(NOT info MATCHES "${field}")
    string(STRIP "${field}" shown)
    fail("dpkg-deb --info lacks '${shown}':\n${info}")
  endif()
endforeach()

# Every file, each once, owned by root and readable by all; nothing else.
set(doc usr/share/doc/corvane)
set(expected usr/bin/tavro
  ${doc}/README.md.gz ${doc}/changelog.Debian.gz ${doc}/changelog.gz ${doc}/copyright
  ${doc}/examples/README.md ${doc}/examples/cone.answers ${doc}/examples/solenoid.answers
  ${doc}/examples/spiral.answers ${doc}/examples/tavro.ini
  usr/share/lintian/overrides/corvane usr/share/man/man1/tavro.1.gz
  usr/share/tavro/results.schema.json)
run(contents ${DPKG_DEB} --contents "${deb}")
string(REGEX REPLACE "\n$" "" contents "${contents}")
string(REPLACE "\n" ";" entries "${contents}")
set(files "")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([-d])([-rwx]+) root/root +[0-9]+ [-0-9]+ [:0-9]+ \\./(.*)$")
    fail("not a root-owned file or folder: ${entry}")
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
  fail("the package holds\n  ${files}\nnot\n  ${expected}")
endif()

# lintian's errors and warnings; its overrides are explained in the package's
# source, packaging/lintian-overrides.
find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning "${deb}"
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  if(status OR said MATCHES "(^|\n)[EW]: ")
    fail("lintian (status ${status}):\n${said}${errors}")
  endif()
else()
  message(STATUS "lintian is not installed: the package is not linted")
endif()

# Unpacked as dpkg would; the documents are their sources, compressed.
set(root "${WORK_DIR}/root")
run(unpacked ${DPKG_DEB} -x "${deb}" "${root}")
function(expect_gzip_of packed source)
  execute_process(COMMAND ${GZIP} -dc "${packed}" OUTPUT_FILE "${packed}.out" RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${packed}.out" "${source}"
    RESULT_VARIABLE differs)
  file(REMOVE "${packed}.out")
  if(status OR differs)
    fail("${packed} is not ${source}, compressed")
  endif()
endfunction()
expect_gzip_of("${root}/usr/share/man/man1/tavro.1.gz" "${SOURCE_DIR}/docs/tavro.1")
expect_gzip_of("${root}/${doc}/README.md.gz" "${SOURCE_DIR}/README.md")
expect_gzip_of("${root}/${doc}/changelog.gz" "${SOURCE_DIR}/CHANGELOG.md")
execute_process(COMMAND ${GZIP} -dc "${root}/${doc}/changelog.Debian.gz"
  OUTPUT_FILE "${WORK_DIR}/changelog.Debian")
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l "${WORK_DIR}/changelog.Debian" --all
  RESULT_VARIABLE status OUTPUT_VARIABLE parsed ERROR_VARIABLE errors)
if(status OR errors OR NOT parsed MATCHES "^Source: corvane\nVersion: ${VERSION}\n")
  fail("changelog.Debian.gz, read by dpkg-parsechangelog (status ${status}):\n${parsed}${errors}")
endif()
foreach(pair "packaging/copyright;${doc}/copyright" "examples/tavro.ini;${doc}/examples/tavro.ini"
    "docs/results.schema.json;usr/share/tavro/results.schema.json")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${root}/${packed}" "${SOURCE_DIR}/${source}"
    RESULT_VARIABLE differs)
  if(differs)
    fail("${packed} is not ${source}")
  endif()
endforeach()

# No file names the build tree (a run path, a generated path).
file(GLOB_RECURSE unpacked_files "${root}/*")
foreach(file IN LISTS unpacked_files)
  file(STRINGS "${file}" text)
  string(FIND "${text}" "${BUILD_DIR}" at)
  if(at GREATER -1)
    fail("${file} names the build tree ${BUILD_DIR}")
  endif()
endforeach()

# The archive: the same files under corvane-<version>-<system>-<processor>/,
# without Debian's /usr.
file(GLOB archives "${WORK_DIR}/out/corvane-*.tar.gz")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  fail("CPack made ${count} archives, not one: ${archives}")
else()
  file(ARCHIVE_EXTRACT INPUT "${archives}" DESTINATION "${WORK_DIR}/archive")
  get_filename_component(top "${archives}" NAME)
  string(REGEX REPLACE "\\.tar\\.gz$" "" top "${top}")
  file(GLOB_RECURSE archived RELATIVE "${WORK_DIR}/archive/${top}" "${WORK_DIR}/archive/*")
  list(SORT archived)
  string(REGEX REPLACE "(^|;)usr/" "\\1" in_package "${expected}")
  if(NOT archived STREQUAL in_package)
    fail("the archive's folder ${top}/ holds ${archived}, not ${in_package}")
  else()
    foreach(file IN LISTS archived)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${WORK_DIR}/archive/${top}/${file}" "${root}/usr/${file}" RESULT_VARIABLE differs)
      if(differs)
        fail("${file} differs between the archive and the package")
      endif()
    endforeach()
  endif()
endif()

# The unpacked program on the installed examples, each in a folder of its own.
foreach(case example-cone example-solenoid example-spiral)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${root}/usr/bin/tavro
      -DCASE_DIR=${SOURCE_DIR}/tests/e2e/${case} -DCASE_NAME=${case}
      -DEXAMPLES_DIR=${root}/${doc}/examples -DWORK_DIR=${WORK_DIR}/runs/${case}
      -P ${SOURCE_DIR}/tests/e2e/run_case.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status)
    fail("the packaged program on ${case}:\n${output}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "corvane_${VERSION}_${arch}.deb and its archive are as expected")
