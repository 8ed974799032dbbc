# Installation: the eleven programs, their manual pages beside their
# sources, the README and the examples.
include(GNUInstallDirs)

# The directory of each installed program; its page is <dir>/<program>.1.
set(program_dirs
    config_table fixed_table config_line sum_line range_lines
    exercises/swap_demo exercises/list_demo exercises/class_demo
    exercises/console_demo exercises/word_range exercises/letter_pair)

set(package_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/cell-tables)

foreach(dir IN LISTS program_dirs)
    cmake_path(GET dir FILENAME program)
    install(TARGETS ${program})
    install(FILES ${PROJECT_SOURCE_DIR}/${dir}/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${package_docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${package_docdir}/examples)
