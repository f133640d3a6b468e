# What `cmake --install` puts where: the executable in bin/, its resources
# in the data folder (where it finds main.xrc when started elsewhere than
# in a folder holding one), the desktop entry and the icon where desktops
# look for them, and the manual page.
# Installing (and packaging) takes what the build made; it does not build
# the tests and the benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS vellor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/main.xrc resources/vellor.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vellor)
install(FILES resources/vellor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/vellor.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# Manual pages are installed compressed, without a time stamp, so that the
# same source gives the same package.
set(VELLOR_MAN_PAGE ${CMAKE_BINARY_DIR}/vellor.1.gz)
add_custom_command(OUTPUT ${VELLOR_MAN_PAGE}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/vellor.1 > ${VELLOR_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/vellor.1
  VERBATIM)
add_custom_target(vellor_man_page ALL DEPENDS ${VELLOR_MAN_PAGE})
install(FILES ${VELLOR_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
