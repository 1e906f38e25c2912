# Installs the build tree into a scratch prefix and checks what lands where.
#   cmake -DBUILD_DIR=<build tree> -DPREFIX=<scratch> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(expected bin/tavro share/doc/corvane/CHANGELOG.md share/doc/corvane/README.md)
foreach(example README.md cone.answers solenoid.answers spiral.answers tavro.ini)
  list(APPEND expected share/doc/corvane/examples/${example})
endforeach()
list(APPEND expected share/man/man1/tavro.1 share/tavro/results.schema.json)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()
execute_process(COMMAND "${PREFIX}/bin/tavro" --version
  RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(status OR NOT version MATCHES "^tavro \\(Corvane\\) V[0-9]")
  message(FATAL_ERROR "the installed program answers --version with status ${status}: ${version}")
endif()
