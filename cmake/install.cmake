# Installation and the Debian package: the eleven programs, their manual
# pages beside their sources, the README and the examples.
include(GNUInstallDirs)

# The directory of each installed program; its page is <dir>/<program>.1.
set(program_dirs
    config_table fixed_table config_line sum_line range_lines
    exercises/swap_demo exercises/list_demo exercises/class_demo
    exercises/console_demo exercises/word_range exercises/letter_pair)

set(package_name cell-tables)
set(package_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})

foreach(dir IN LISTS program_dirs)
    cmake_path(GET dir FILENAME program)
    install(TARGETS ${program})
    install(FILES ${PROJECT_SOURCE_DIR}/${dir}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${package_docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${package_docdir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "cell-tables developers <cell-tables@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small console programs that read cells and print tables")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Eleven programs that read standard input and write standard output:
config_table and fixed_table check rows of integer and SUM(X:Y) cells and
print them as bordered tables, config_line, sum_line and range_lines read
simpler lines of cells, and six small exercises show one language facility
each.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11)")
set(CPACK_STRIP_FILES ON)
include(CPack)
