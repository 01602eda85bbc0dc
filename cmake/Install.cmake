include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/QEXPGUI)
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(qexp PROPERTIES INSTALL_RPATH $ORIGIN/${bin_to_lib})
set_target_properties(QEXPGUI PROPERTIES INSTALL_RPATH $ORIGIN)

install(TARGETS QEXPGUI QEXPSuite public_headers EXPORT QEXPGUI)
install(TARGETS qexp)
install(TARGETS QEXPPrinter DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS wait-overlay DESTINATION ${CMAKE_INSTALL_LIBDIR}/qexpgui)
install(DIRECTORY include/qexpgui TYPE INCLUDE)
install(FILES app/qexp.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY docs/ TYPE DOC)

install(EXPORT QEXPGUI NAMESPACE QEXPGUI:: FILE QEXPGUIConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(QEXPGUIConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QEXPGUIConfigVersion.cmake DESTINATION ${package_folder})

# Relative to the file itself, so that it holds for whatever prefix the installation is given.
file(RELATIVE_PATH lib_to_include ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/qexpgui.pc.in qexpgui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qexpgui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
