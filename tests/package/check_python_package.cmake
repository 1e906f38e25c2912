# Makes the Python module's Debian package, python3-corvane, from a built tree
# and checks it as a user would meet it: the control fields (the dependency on
# the interpreter that loads the module), the exact list of files, lintian
# where installed, the documents against their sources and their links, and
# the module unpacked from the package, imported by Debian's python3, on the spiral
# example against its end-to-end case; the packaged example runs too.
#
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<built tree> -DSOURCE_DIR=<sources>
#         -DWORK_DIR=<scratch> -DVERSION=<debian version> -DMADE=<gzip or empty>
#         -DMODULE=<the module's file name> -DPYTHON=<the interpreter it is built for>
#         -P check_python_package.cmake

include(${CMAKE_CURRENT_LIST_DIR}/debian_checks.cmake)
skip_without_debian_tools()
set(python3 /usr/bin/python3)
if(NOT PYTHON STREQUAL python3)
  message(STATUS "skipped: the module is built for ${PYTHON}, not Debian's ${python3}")
  return()
endif()
execute_process(COMMAND ${python3} -c "import numpy" RESULT_VARIABLE missing
  OUTPUT_QUIET ERROR_QUIET)
if(missing)
  message(STATUS "skipped: the module needs NumPy (python3-numpy) at run time")
  return()
endif()

make_packages(DEB)
debian_package(deb arch python3-corvane)

# The module loads into this interpreter version alone.
run(version ${python3} --version)
string(REGEX MATCH "^Python ([0-9]+)\\.([0-9]+)" version "${version}")
set(major ${CMAKE_MATCH_1})
math(EXPR next "${CMAKE_MATCH_2} + 1")
string(REGEX REPLACE "[.]" "\\\\." this "${major}.${CMAKE_MATCH_2}")
expect_fields("${deb}"
  "\n Package: python3-corvane\n" "\n Source: corvane\n" "\n Version: ${VERSION}\n"
  "\n Architecture: ${arch}\n" "\n Section: python\n" "\n Priority: optional\n"
  "\n Maintainer: [^\n]+ <[^\n]+@[^\n]+>\n"
  "\n Depends: python3 \\(>= ${this}~\\), python3 \\(<< ${major}\\.${next}\\), python3-numpy, [^\n]*libc6 \\(>= [^\n]*libstdc\\+\\+6 \\(>= "
  "\n Description: coupling calculator for air-cored resonant transformers \\(Python 3 module\\)\n  The module corvane ")

set(site usr/lib/python3/dist-packages)
set(doc usr/share/doc/python3-corvane)
expect_files("${deb}" ${site}/${MODULE} ${site}/corvane.pyi
  ${doc}/python.md ${doc}/changelog.Debian.gz ${doc}/changelog.gz ${doc}/copyright
  ${doc}/examples/turns_study.py usr/share/lintian/overrides/python3-corvane)
lint("${deb}")

set(root "${WORK_DIR}/root")
unpack("${deb}" "${root}")
expect_sources("${root}" "python/corvane.pyi:${site}/corvane.pyi"
  "docs/python.md:${doc}/python.md" "CHANGELOG.md:${doc}/changelog.gz"
  "packaging/copyright:${doc}/copyright" "examples/turns_study.py:${doc}/examples/turns_study.py")
expect_debian_changelog("${root}/${doc}/changelog.Debian.gz")
expect_no_build_tree("${root}")
expect_doc_links("${root}/${doc}" FAIL fail)

# The unpacked module alone on the path (no user site, no build tree), from
# another folder.
set(runs "${WORK_DIR}/runs")
file(MAKE_DIRECTORY "${runs}")
set(python ${CMAKE_COMMAND} -E env PYTHONPATH=${root}/${site} PYTHONDONTWRITEBYTECODE=1
  ${python3} -s)
execute_process(
  COMMAND ${python} ${CMAKE_CURRENT_LIST_DIR}/spiral_from_package.py "${root}"
    "${SOURCE_DIR}/examples/spiral.answers" result.dat
  WORKING_DIRECTORY "${runs}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(expected_result "${SOURCE_DIR}/tests/e2e/example-spiral/expected.result.dat")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${runs}/result.dat" "${expected_result}"
  RESULT_VARIABLE differs)
if(status OR differs)
  fail("the packaged module on the spiral example (status ${status}) did not write ${expected_result}:\n${output}")
endif()
execute_process(COMMAND ${python} ${root}/${doc}/examples/turns_study.py
  WORKING_DIRECTORY "${runs}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status OR NOT output MATCHES "^Primary turns against the elevation where K = 0.15")
  fail("the packaged example turns_study.py (status ${status}):\n${output}")
endif()

report_failures()
message(STATUS "python3-corvane_${VERSION}_${arch}.deb is as expected")
