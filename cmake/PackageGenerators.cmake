# Read by CPack before each generator runs (CPACK_PROJECT_CONFIG_FILE): the
# Debian packages hold the groups of the program's components (one package a
# group), the archive all of them in one folder corvane-<version>-<system>-
# <processor>/, the zip the page's site alone in a folder corvane-web-<version>/.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program debian)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENTS_ALL program debian)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_COMPONENTS_ALL web)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_TAVRO_WEB_FILE_NAME})
  set(CPACK_ARCHIVE_WEB_FILE_NAME ${CPACK_TAVRO_WEB_FILE_NAME})
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
