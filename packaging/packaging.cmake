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
# What software centres list about the program (AppStream), and zukectl's completion for bash.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/cn.zuke.zuke.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/completion/zukectl DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The manual pages and the changelog are installed compressed, as Debian keeps them; `gzip -n` leaves out the
# time stamp, so that the same sources always make the same package.
set(zuke_compressed_docs)
foreach(doc man/zuke.1 man/zukectl.1 debian/changelog)
    get_filename_component(name ${doc} NAME)
    set(gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
        COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${gz}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc} VERBATIM)
    list(APPEND zuke_compressed_docs ${gz})
endforeach()
add_custom_target(zuke_docs ALL DEPENDS ${zuke_compressed_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/zuke.1.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/zukectl.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(zuke_docdir ${CMAKE_INSTALL_DATADIR}/doc/zuke)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
    DESTINATION ${zuke_docdir})

# The user manual as HTML pages with their pictures, opened by 帮助 → 内容 (F1); the build tree's copy is
# build/manual.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB zuke_manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*.md
    ${PROJECT_SOURCE_DIR}/docs/manual/images/*.png)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/manual/index.html
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/manual_html.py ${PROJECT_SOURCE_DIR}/docs/manual
        ${PROJECT_BINARY_DIR}/manual
    DEPENDS ${zuke_manual_sources} ${PROJECT_SOURCE_DIR}/scripts/manual_html.py VERBATIM)
add_custom_target(zuke_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/manual/index.html)
install(DIRECTORY ${PROJECT_BINARY_DIR}/manual/ DESTINATION ${ZUKE_INSTALL_MANUALDIR})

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
# Debian's control file wants the synopsis under 80 characters and each line of the long description under 80.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rooms, rents, fees, receipts and SMS reminders for landlords (金橘子)")
set(CPACK_PACKAGE_DESCRIPTION
    "zuke (金橘子房屋出租管理) keeps a small landlord's register of rooms, the\n"
    "tenancies with their rent, deposit and water, electricity and gas charges,\n"
    "and every payment. It shows which rooms are let and in arrears, prints\n"
    "receipts, totals the takings of a date range and sends arrears reminders\n"
    "and group messages by SMS through a GSM modem or phone on a serial port.\n"
    "All its texts are Chinese. zukectl does the same work from a terminal.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Whoever builds a package for others names themselves, as Debian's tools do, through DEBFULLNAME and DEBEMAIL
# or -DZUKE_PACKAGE_MAINTAINER; without them the package names the project's maintainers.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(zuke_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(zuke_default_maintainer "zuke maintainers <maintainers@users.noreply.c-seed-5e75a3de.example>")
endif()
set(ZUKE_PACKAGE_MAINTAINER "${zuke_default_maintainer}" CACHE STRING "Maintainer of the Debian package: Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUKE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries (Qt 6, Qt Serial Port, SQLCipher, ...) come from dpkg-shlibdeps; the Chinese font is read at run
# time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
