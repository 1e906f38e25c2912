# Installs the build tree into a scratch prefix and checks what lands where,
# and that the installed docs' links hold.
#   cmake -DBUILD_DIR=<build tree> -DSOURCE_DIR=<sources> -DPREFIX=<scratch>
#         -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/doc_links.cmake)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(doc share/doc/corvane)
set(expected bin/tavro ${doc}/CHANGELOG.md ${doc}/LICENSE ${doc}/README.md
  ${doc}/docs/results.schema.json)
file(GLOB pages RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*.md" "${SOURCE_DIR}/docs/*.png"
  "${SOURCE_DIR}/docs/*.svg")
list(TRANSFORM pages PREPEND ${doc}/)
list(APPEND expected ${pages})
foreach(example README.md cone.answers solenoid.answers spiral.answers tavro.ini)
  list(APPEND expected ${doc}/examples/${example})
endforeach()
list(APPEND expected share/man/man1/tavro.1 share/tavro/results.schema.json)
string(REPLACE "|" ";" python_files "${PYTHON_FILES}")
list(APPEND expected ${python_files})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
expect_doc_links("${PREFIX}/${doc}")
execute_process(COMMAND "${PREFIX}/bin/tavro" --version
  RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(status OR NOT version MATCHES "^tavro \\(Corvane\\) V[0-9]")
  message(FATAL_ERROR "the installed program answers --version with status ${status}: ${version}")
endif()
if(python_files)
  list(GET python_files 0 module)
  get_filename_component(site_packages "${PREFIX}/${module}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${site_packages}
      ${PYTHON} -c "import corvane; print(corvane.__file__)"
    RESULT_VARIABLE status OUTPUT_VARIABLE where ERROR_VARIABLE where)
  if(status OR NOT where MATCHES "^${site_packages}/")
    message(FATAL_ERROR "the installed Python module does not import: ${where}")
  endif()
endif()
