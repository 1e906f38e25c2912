# The WebAssembly build sees only Emscripten's own system headers. The
# header-only libraries the program uses (nlohmann/json and Eigen, from
# Debian) are lent to it through a folder of the build tree that holds links
# to them (Eigen: a copy, below), with package configurations that
# find_package takes.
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

# Eigen: built with -msse2 (TavroTargets.cmake), it takes the two-double
# packet path of the native build, on Emscripten's emulation of those
# instructions, so that its LU and matrix exponential add in the native order.
# It is lent as a copy in a folder of its own, beside the matrix exponential
# among its unsupported modules, with two changes WebAssembly needs and which
# leave every operation as the native build's:
# - the packets' min and max take, for clang (which names itself GCC 4.2),
#   inline x86 assembly meant for old GCCs; here the intrinsics, as the
#   native GCC 12 takes;
# - Eigen includes the MMX header, which WebAssembly lacks and Eigen never
#   uses: an empty one.
find_file(_found_Eigen3 eigen3/Eigen/Dense PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT _found_Eigen3)
  message(FATAL_ERROR "eigen3/Eigen/Dense not found in /usr/include (Debian's Eigen3 headers)")
endif()
get_filename_component(_eigen_dir ${_found_Eigen3} DIRECTORY)
get_filename_component(_eigen_root ${_eigen_dir} DIRECTORY)
set(_eigen ${_lent}/eigen)
foreach(_old IN ITEMS ${_lent}/include/Eigen ${_lent}/include/unsupported)
  if(IS_SYMLINK ${_old})
    file(REMOVE ${_old})  # an earlier tree's link (the link alone)
  endif()
endforeach()
# Copied again only where Debian's files change, and each changed file
# rewritten only when its text differs, so that a new configuration rebuilds
# nothing.
set(_packets Eigen/src/Core/arch/SSE/PacketMath.h)
file(COPY ${_eigen_root}/Eigen ${_eigen_root}/unsupported DESTINATION ${_eigen}
  REGEX "/Core/arch/SSE/PacketMath\\.h$" EXCLUDE)
file(READ ${_eigen_root}/${_packets} _text)
set(_old_gcc "#if EIGEN_COMP_GNUC && EIGEN_COMP_GNUC < 63")
string(REGEX MATCHALL "${_old_gcc}" _found "${_text}")
list(LENGTH _found _count)
if(NOT _count EQUAL 4)
  message(FATAL_ERROR "Eigen's packet min and max not found as expected in ${_eigen_root}/${_packets}")
endif()
string(REPLACE "${_old_gcc}" "#if 0" _text "${_text}")
file(WRITE ${CMAKE_BINARY_DIR}/lent-file.tmp "${_text}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/lent-file.tmp ${_eigen}/${_packets} ONLY_IF_DIFFERENT)
file(WRITE ${CMAKE_BINARY_DIR}/lent-file.tmp
  "/* No MMX on WebAssembly; Eigen includes this header but uses none of it. */\n")
file(COPY_FILE ${CMAKE_BINARY_DIR}/lent-file.tmp ${_eigen}/mmintrin.h ONLY_IF_DIFFERENT)
file(REMOVE ${CMAKE_BINARY_DIR}/lent-file.tmp)
file(WRITE ${_lent}/cmake/Eigen3Config.cmake "
if(NOT TARGET Eigen3::Eigen)
  add_library(Eigen3::Eigen INTERFACE IMPORTED)
  set_target_properties(Eigen3::Eigen PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_eigen})
endif()
")
file(WRITE ${_lent}/cmake/Eigen3ConfigVersion.cmake "
set(PACKAGE_VERSION 3.4)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
")
set(Eigen3_DIR ${_lent}/cmake CACHE PATH "The lent Eigen3 package" FORCE)
