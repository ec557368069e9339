# `cmake --install` lays the game out under a prefix: the programs in bin/, the data archives
# and music in share/vesperlance/, the desktop entry, icons, AppStream metadata and manual
# pages where a Linux desktop looks for them. `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)
set(VL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/vesperlance)
set(VL_ICON_DIR ${VL_GEN_DIR}/desktop)
set(VL_DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)

install(TARGETS vesperlance vesperlance-headless vesperlance-server vesperlance-verify
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VL_DATA_DIR} ${VL_BGM_DIR} DESTINATION ${VL_SHARE_DIR})
install(FILES ${VL_DESKTOP_SOURCE_DIR}/vesperlance.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VL_DESKTOP_SOURCE_DIR}/org.vesperlance.Vesperlance.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 64 128 256)
  install(FILES ${VL_ICON_DIR}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vesperlance.png)
endforeach()
install(FILES ${VL_DESKTOP_SOURCE_DIR}/vesperlance.6 ${VL_DESKTOP_SOURCE_DIR}/vesperlance-headless.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VL_DESKTOP_SOURCE_DIR}/vesperlance-server.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)

set(CPACK_PACKAGE_NAME vesperlance)
set(CPACK_PACKAGE_VENDOR "the vesperlance developers")
set(CPACK_PACKAGE_CONTACT "vesperlance developers <dev@vesperlance.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "horizontally scrolling shoot-'em-up")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # library dependencies read from the programs
# OpenGL and EGL are opened at run time through libepoxy, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
