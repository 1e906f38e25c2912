# Read by CPack before each generator runs (CPACK_PROJECT_CONFIG_FILE): the
# zip holds the page's site alone, in a folder corvane-web-<version>/; the
# Debian packages hold the program's components and the Python module's, one
# package a group, and the archive the program's components in one folder
# corvane-<version>-<system>-<processor>/.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_COMPONENTS_ALL web)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_TAVRO_WEB_FILE_NAME})
  set(CPACK_ARCHIVE_WEB_FILE_NAME ${CPACK_TAVRO_WEB_FILE_NAME})
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program debian ${CPACK_TAVRO_PYTHON_COMPONENTS})
  # Each package's description begins with its own synopsis.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
else()
  set(CPACK_COMPONENTS_ALL program debian)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
