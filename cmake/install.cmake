# Installation: the programs of program_dirs (CMakeLists.txt), their
# manual pages beside their sources, the README and the examples.
include(GNUInstallDirs)

set(package_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/cell-tables)

foreach(dir IN LISTS program_dirs)
    cmake_path(GET dir FILENAME program)
    install(TARGETS ${program})
    install(FILES ${PROJECT_SOURCE_DIR}/${dir}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${package_docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${package_docdir}/examples)
