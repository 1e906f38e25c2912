# The WebAssembly build sees only Emscripten's own system headers. The one
# header-only library the program uses (nlohmann/json, from Debian) is lent to
# it through a folder of the build tree that holds nothing but a link to it,
# with a package configuration that find_package(nlohmann_json) takes.
find_file(TAVRO_HOST_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVRO_HOST_JSON_HEADER)
  message(FATAL_ERROR "nlohmann/json.hpp not found in /usr/include (Debian's nlohmann-json3-dev)")
endif()
get_filename_component(_json_dir ${TAVRO_HOST_JSON_HEADER} DIRECTORY)
set(_lent ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_lent}/include ${_lent}/cmake)
file(CREATE_LINK ${_json_dir} ${_lent}/include/nlohmann SYMBOLIC)
file(WRITE ${_lent}/cmake/nlohmann_jsonConfig.cmake "
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_lent}/include)
endif()
")
file(WRITE ${_lent}/cmake/nlohmann_jsonConfigVersion.cmake "
set(PACKAGE_VERSION 3.11)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
set(nlohmann_json_DIR ${_lent}/cmake CACHE PATH "The lent nlohmann_json package" FORCE)
