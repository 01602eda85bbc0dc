# The user guide as HTML pages, for the windows' Help. They lie in the build tree as they will lie when installed, so
# that the library finds them the same way, relative to its own folder.
add_executable(guide_html cmake/guide_html.cpp)
target_link_libraries(guide_html PRIVATE Qt6::Gui)

file(GLOB guide_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.md)
set(help_folder ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_DOCDIR}/help)
add_custom_command(OUTPUT ${help_folder}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_folder}
    COMMAND guide_html ${help_folder} ${guide_pages}
    DEPENDS guide_html ${guide_pages}
    COMMENT "Making the user guide's HTML pages")
add_custom_target(user_guide ALL DEPENDS ${help_folder}/index.html)
install(DIRECTORY ${help_folder}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/help)

file(RELATIVE_PATH installed_help ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_DOCDIR}/help)
file(RELATIVE_PATH built_help ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${help_folder})
target_compile_definitions(runtime PRIVATE QEXP_HELP_BESIDE_LIBRARY="${installed_help}:${built_help}")
