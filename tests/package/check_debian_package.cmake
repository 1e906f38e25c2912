# Makes the Debian package and its archive from a built tree and checks them
# as a user would meet them: the control fields, the exact list of files (so
# nothing of the build tree), lintian where installed, the documents against
# their sources, the docs' links, the archive against the package, and the
# program unpacked
# from the package run on the three examples from another folder, against
# their end-to-end cases.
#
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<built tree> -DSOURCE_DIR=<sources>
#         -DWORK_DIR=<scratch> -DVERSION=<debian version> -DMADE=<gzip or empty>
#         -P check_debian_package.cmake

include(${CMAKE_CURRENT_LIST_DIR}/debian_checks.cmake)
skip_without_debian_tools()

make_packages(DEB TGZ)
debian_package(deb arch corvane)

expect_fields("${deb}"
  "\n Package: corvane\n" "\n Version: ${VERSION}\n" "\n Architecture: ${arch}\n"
  "\n Section: electronics\n" "\n Priority: optional\n" "\n Maintainer: [^\n]+ <[^\n]+@[^\n]+>\n"
  "\n Depends: [^\n]*libc6 \\(>= [^\n]*libstdc\\+\\+6 \\(>= "
  "\n Description: coupling calculator for air-cored resonant transformers\n  Corvane works out ")

set(doc usr/share/doc/corvane)
file(GLOB pages RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*.md" "${SOURCE_DIR}/docs/*.png"
  "${SOURCE_DIR}/docs/*.svg")
list(TRANSFORM pages PREPEND ${doc}/)
set(expected usr/bin/tavro ${pages} ${doc}/docs/results.schema.json
  ${doc}/README.md ${doc}/changelog.Debian.gz ${doc}/changelog.gz
  ${doc}/copyright
  ${doc}/examples/README.md ${doc}/examples/cone.answers ${doc}/examples/solenoid.answers
  ${doc}/examples/spiral.answers ${doc}/examples/tavro.ini
  usr/share/lintian/overrides/corvane usr/share/man/man1/tavro.1.gz
  usr/share/tavro/results.schema.json)
expect_files("${deb}" ${expected})
lint("${deb}")

set(root "${WORK_DIR}/root")
unpack("${deb}" "${root}")
expect_sources("${root}" "docs/tavro.1:usr/share/man/man1/tavro.1.gz"
  "README.md:${doc}/README.md" "CHANGELOG.md:${doc}/changelog.gz"
  "docs/usage.md:${doc}/docs/usage.md" "docs/web-page.png:${doc}/docs/web-page.png"
  "packaging/copyright:${doc}/copyright" "examples/tavro.ini:${doc}/examples/tavro.ini"
  "docs/results.schema.json:usr/share/tavro/results.schema.json")
expect_debian_changelog("${root}/${doc}/changelog.Debian.gz")
expect_no_build_tree("${root}")
expect_doc_links("${root}/${doc}" FAIL fail)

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
  list(SORT in_package)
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

report_failures()
message(STATUS "corvane_${VERSION}_${arch}.deb and its archive are as expected")
