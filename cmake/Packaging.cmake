# Releases, made by CPack from the install components (`cmake --workflow
# --preset package` writes them into build/package/):
#
#   corvane_<version>-<revision>_<arch>.deb    group `corvane`: the `program`
#       component (the program, the results schema, the examples) and the
#       `debian` one (the manual page, README, docs pages, changelogs,
#       copyright file and lintian overrides as Debian ships them), under /usr;
#   python3-corvane_<version>-<revision>_<arch>.deb    group `python3-corvane`,
#       where the Python module is built: the `python_debian` component (the
#       module and its type hints in Debian's dist-packages, its guide,
#       example, changelogs, copyright file and lintian overrides);
#   corvane-<version>-<system>-<processor>.tar.gz    the same tree, to unpack
#       under any prefix;
#   corvane-web-<version>.zip    component `web`: the page's site and the
#       licence, for any static web server.
#
# A further Debian package is one more group: install its files with
# COMPONENT <name>, add the component with `GROUP <package name>` below and
# to the list of cmake/PackageGenerators.cmake, and give it
# CPACK_DEBIAN_<GROUP>_DESCRIPTION (its first line the synopsis), and
# _PACKAGE_SECTION and _PACKAGE_DEPENDS where electronics and shlibdeps do
# not serve.

set(TAVRO_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the packages' version")
set(TAVRO_PACKAGE_MAINTAINER "Corvane developers <corvane@example.org>"
  CACHE STRING "The packages' maintainer, as Debian writes one: name <address>")
option(TAVRO_PACKAGE_WEB
  "Build the page with the web preset (needs Emscripten) for the web package" OFF)

# The documents in Debian's form, made in the build; both Debian packages come
# from one source, so they hold the same copyright file and changelogs.
find_program(TAVRO_GZIP gzip)
if(TAVRO_GZIP)
  set(debian_documents ${CMAKE_BINARY_DIR}/debian-documents)
  set(shared changelog.gz changelog.Debian.gz copyright)
  list(TRANSFORM shared PREPEND ${debian_documents}/)
  set(made ${shared})
  list(APPEND made ${debian_documents}/tavro.1.gz)
  add_custom_command(OUTPUT ${made}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT_DIR=${debian_documents}
      -DGZIP=${TAVRO_GZIP} -DVERSION=${PROJECT_VERSION} -DREVISION=${TAVRO_DEBIAN_REVISION}
      "-DMAINTAINER=${TAVRO_PACKAGE_MAINTAINER}"
      -P ${CMAKE_CURRENT_LIST_DIR}/DebianDocuments.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/DebianDocuments.cmake ${PROJECT_SOURCE_DIR}/CHANGELOG.md
      ${PROJECT_SOURCE_DIR}/docs/tavro.1 ${PROJECT_SOURCE_DIR}/packaging/copyright
    COMMENT "Making the Debian packages' documents"
    VERBATIM)
  add_custom_target(tavro_debian_documents ALL DEPENDS ${made})
  install(FILES ${debian_documents}/tavro.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${shared} DESTINATION ${TAVRO_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  # The README and the docs pages stay plain Markdown, so that their links
  # hold as they do in the source tree.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${TAVRO_INSTALL_DOCDIR}
    COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${TAVRO_DOC_PAGES} ${TAVRO_SCHEMA_LINK} DESTINATION ${TAVRO_INSTALL_DOCDIR}/docs
    COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvane.lintian-overrides RENAME corvane
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

  # The Python module where Debian's python3 looks for it (the ABI tag in the
  # extension's name says which interpreter loads it), whatever
  # TAVRO_PYTHON_INSTALL_DIR says for `cmake --install`; its example in the
  # package's own documents, as it needs the module and not the program.
  if(TARGET corvane_python)
    set(dist_packages lib/python3/dist-packages)
    set(python_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-corvane)
    install(TARGETS corvane_python LIBRARY DESTINATION ${dist_packages}
      COMPONENT python_debian EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/python/corvane.pyi DESTINATION ${dist_packages}
      COMPONENT python_debian EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/python.md ${shared} DESTINATION ${python_docdir}
      COMPONENT python_debian EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/examples/turns_study.py
      DESTINATION ${python_docdir}/examples COMPONENT python_debian EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/python3-corvane.lintian-overrides
      RENAME python3-corvane DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
      COMPONENT python_debian EXCLUDE_FROM_ALL)
    set(CPACK_TAVRO_PYTHON_COMPONENTS python_debian)
  endif()
else()
  message(STATUS "No gzip: the Debian packages and the archive cannot be made")
endif()

# The page's site: in a tree with the web tests, the one they test (web/);
# otherwise the web preset's, built by the web workflow from this build.
get_directory_property(TAVRO_PACKAGE_SITE DIRECTORY web DEFINITION TAVRO_WEB_SITE)
if(NOT TAVRO_PACKAGE_SITE AND TAVRO_PACKAGE_WEB)
  set(TAVRO_PACKAGE_SITE ${PROJECT_SOURCE_DIR}/build/web/site)
  add_custom_target(tavro_web_site ALL
    COMMAND ${CMAKE_COMMAND} --workflow --preset web
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Building the page with the web preset into ${TAVRO_PACKAGE_SITE}"
    USES_TERMINAL)
endif()
if(TAVRO_PACKAGE_SITE)
  # The page's files and its WebAssembly core, by name (nothing else that may
  # lie in the folder); only in the web package: a plain install has no place
  # for a site.
  get_directory_property(TAVRO_PACKAGE_SITE_FILES DIRECTORY web DEFINITION TAVRO_WEB_PAGE_FILES)
  list(TRANSFORM TAVRO_PACKAGE_SITE_FILES REPLACE "^.*/" "")
  list(APPEND TAVRO_PACKAGE_SITE_FILES corvane_core.js corvane_core.wasm)
  set(site_files ${TAVRO_PACKAGE_SITE_FILES})
  list(TRANSFORM site_files PREPEND ${TAVRO_PACKAGE_SITE}/)
  install(FILES ${site_files} ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT web
    EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_CONTACT "${TAVRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coupling calculator for air-cored resonant transformers")
set(CPACK_PACKAGE_FILE_NAME corvane-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR "")
if(TAVRO_GZIP)
  list(APPEND CPACK_GENERATOR DEB TGZ)
endif()
if(TAVRO_PACKAGE_SITE)
  list(APPEND CPACK_GENERATOR ZIP)
endif()
# Which components each generator packages.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageGenerators.cmake)

set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_TAVRO_WEB_FILE_NAME corvane-web-${PROJECT_VERSION})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVRO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CORVANE_PACKAGE_NAME corvane)
# The synopsis, then the long description.
set(CPACK_DEBIAN_CORVANE_DESCRIPTION
  "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Corvane works out the mutual inductance and the coefficient of coupling
between the primary and the secondary of an air-cored resonant transformer
(a Tesla coil) over a range of heights, before a turn is wound.
.
The primary may be a solenoid, an inverted cone or a flat spiral; the
secondary is a solenoid. Both windings are modelled as chains of short
straight wire segments and the mutual inductance is summed by Neumann's
formula at every height. The program also gives both self-inductances, the
wire lengths, the secondary's DC resistance and self-capacitance, and the
resonator's operating figures (resonant frequency, primary capacitance,
surge impedances, Q, RF resistance) for eight top-terminal capacitances.
.
On request it tunes the resonator: the capacitance of a toroidal topload,
the secondary's resonance with it, and the primary tap that tunes a given
tank capacitor, with the coupling at that tap. It can also work out the
resonator in place: the topload's and the secondary's capacitances as they
stand above the ground, near a grounded strike rail, by a field model, and
the resonance and tap these give.
.
The questions are asked at the console (or answered from a file); the
results go to the console and to a results file, and optionally to JSON,
CSV and an SVG plot.")

if(CPACK_TAVRO_PYTHON_COMPONENTS)
  # The extension is built for one interpreter, the one its name's ABI tag
  # names; it reaches NumPy through the interpreter, not through NumPy's C
  # headers, so any python3-numpy serves.
  get_directory_property(major DIRECTORY python DEFINITION Python_VERSION_MAJOR)
  get_directory_property(minor DIRECTORY python DEFINITION Python_VERSION_MINOR)
  math(EXPR next_minor "${minor} + 1")
  set(CPACK_DEBIAN_PYTHON3-CORVANE_PACKAGE_NAME python3-corvane)
  set(CPACK_DEBIAN_PYTHON3-CORVANE_PACKAGE_SOURCE corvane)
  set(CPACK_DEBIAN_PYTHON3-CORVANE_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON3-CORVANE_PACKAGE_DEPENDS
    "python3 (>= ${major}.${minor}~), python3 (<< ${major}.${next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON3-CORVANE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY} (Python 3 module)
The module corvane gives Python 3 the calculation of Corvane, the coupling
calculator for air-cored resonant transformers (Tesla coils): a design of
the primary (solenoid, inverted cone or flat spiral) and the secondary in;
the mutual inductance and the coefficient of coupling over a range of
heights, the self-inductances, the wire figures, the resonator's
operating table and, on request, its tuning to a topload and a tank
capacitor out, as NumPy arrays, as JSON and as the texts of the program
tavro (package corvane), with the same bits as that program.
.
Answers are read and refused as the program's dialogue reads and refuses
them. The sum runs on several threads without holding the interpreter's
lock, and Ctrl-C stops a long sweep. The package holds the module's type
hints, its guide and a study of the primary's turns as an example.")
endif()

include(CPack)
cpack_add_component_group(corvane)
cpack_add_component(program GROUP corvane)
cpack_add_component(debian GROUP corvane)
if(CPACK_TAVRO_PYTHON_COMPONENTS)
  cpack_add_component_group(python3-corvane)
  cpack_add_component(python_debian GROUP python3-corvane)
endif()
