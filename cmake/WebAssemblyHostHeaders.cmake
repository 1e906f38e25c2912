# The WebAssembly build sees only Emscripten's own system headers. The
# header-only libraries the program uses (nlohmann/json and Eigen, from
# Debian) are lent to it through a folder of the build tree that holds nothing
# but links to them, with package configurations that find_package takes.
set(_lent ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_lent}/include ${_lent}/cmake)

# tavro_lend_headers(PACKAGE TARGET HEADER FOLDER VERSION INCLUDE_SUFFIX)
# Finds HEADER under /usr/include, links its FOLDER into the lent include
# folder and writes PACKAGE's configuration with the INTERFACE target TARGET.
function(tavro_lend_headers package target header folder version)
  find_file(_found_${package} ${header} PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _found_${package})
    message(FATAL_ERROR "${header} not found in /usr/include (Debian's ${package} headers)")
  endif()
  get_filename_component(dir ${_found_${package}} DIRECTORY)
  file(CREATE_LINK ${dir} ${_lent}/include/${folder} SYMBOLIC)
  file(WRITE ${_lent}/cmake/${package}Config.cmake "
if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_lent}/include)
endif()
")
  file(WRITE ${_lent}/cmake/${package}ConfigVersion.cmake "
set(PACKAGE_VERSION ${version})
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
  set(${package}_DIR ${_lent}/cmake CACHE PATH "The lent ${package} package" FORCE)
endfunction()

tavro_lend_headers(nlohmann_json nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann 3.11)
tavro_lend_headers(Eigen3 Eigen3::Eigen eigen3/Eigen/Dense Eigen 3.4)
# The matrix exponential of the firing's circuit is among Eigen's
# unsupported modules, which stand beside Eigen/ in the same package.
get_filename_component(_eigen_dir ${_found_Eigen3} DIRECTORY)
get_filename_component(_eigen_root ${_eigen_dir} DIRECTORY)
file(CREATE_LINK ${_eigen_root}/unsupported ${_lent}/include/unsupported SYMBOLIC)
