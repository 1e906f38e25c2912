# Builds each probe target; each must fail because report/record.h is not
# found.   cmake -DBUILD_DIR=<tree> -DPROBES=<a;b;...> -P check_probes.cmake
foreach(probe IN LISTS PROBES)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" --target ${probe}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(FATAL_ERROR "${probe}: the report's header is visible to the library")
  endif()
  if(NOT output MATCHES "report/record\\.h")
    message(FATAL_ERROR "${probe} failed for another reason:\n${output}")
  endif()
endforeach()
