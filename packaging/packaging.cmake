# Install rules, the build tree's marker and the Debian package (cpack -G DEB).

# Programs run from the build tree keep their data in build/src, beside zuke, whichever of the two runs: the
# marker says so. `cmake --install` never copies it, so an installed program uses the user's data folder.
foreach(program zuke zukectl)
    file(GENERATE OUTPUT "$<TARGET_FILE_DIR:${program}>/zuke-build-tree.ini"
        CONTENT "; Written by the build: the programs in this folder run from their build tree and keep their\n; database and zuke.ini in the folder below. Installed programs use ~/.local/share/zuke.\n[General]\ndata=$<TARGET_FILE_DIR:zuke>\n")
endforeach()

install(TARGETS zuke zukectl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zuke.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zuke.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Qt's Chinese texts for message boxes and file dialogs travel with the program, so that an installation to any
# prefix speaks Chinese even where Qt's translations package is missing; Qt's own copy is preferred when present.
set(zuke_qt_translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
if(EXISTS "${zuke_qt_translations}/qtbase_zh_CN.qm")
    install(FILES "${zuke_qt_translations}/qtbase_zh_CN.qm" DESTINATION ${ZUKE_INSTALL_TRANSLATIONSDIR})
else()
    message(STATUS "qtbase_zh_CN.qm not found (package qt6-translations-l10n): installing without Qt's Chinese texts")
endif()

set(CPACK_PACKAGE_NAME zuke)
set(CPACK_PACKAGE_VENDOR "zuke")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "金橘子房屋出租管理 - rooms, tenancies, fees, receipts and SMS reminders for landlords")
set(CPACK_PACKAGE_DESCRIPTION
    "zuke keeps a small landlord's register of rooms, the tenancies with their rent, deposit and utility charges,\n"
    "and every payment. It shows which rooms are let and in arrears, prints receipts, totals the takings and sends\n"
    "arrears reminders and group messages by SMS through a GSM modem or phone on a serial port.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zuke developers <zuke@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries (Qt 6, Qt Serial Port, SQLCipher, ...) come from dpkg-shlibdeps; the Chinese font is read at run
# time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
