# `cmake --install` lays out the program as a real Linux program:
#
#   <prefix>/lib/varnello/            the program folder: the program and the
#       varnello                      files it finds beside itself
#       libvarnello-impress.so        the office backend, loaded when needed
#       varnello-reveal               shows a presentation the program built
#                                     hidden if the program dies first
#       HAND-M.CUR  drag.ico  x/o.cjs  Samples/
#   <prefix>/bin/varnello             link to ../lib/varnello/varnello
#   <prefix>/share/applications/      the menu entry
#   <prefix>/share/icons/hicolor/     the icon, every size
#   <prefix>/share/metainfo/          the AppStream description
#
# The program finds its files from its own folder (the link on the PATH is
# resolved first), so the folder can live under any prefix. `cpack -G DEB`
# packs the same layout under /usr.
#
# Included after src/ and cmake/Resources.cmake.

set(VARNELLO_APP_ID org.kelmaro.Varnello)
if(WIN32)
    # On Windows the prefix is the program folder ("C:/Program Files/Varnello").
    set(VARNELLO_INSTALL_PROGRAM_DIR .)
else()
    set(VARNELLO_INSTALL_PROGRAM_DIR lib/varnello)
endif()

install(TARGETS varnello RUNTIME DESTINATION ${VARNELLO_INSTALL_PROGRAM_DIR})
if(TARGET varnello_impress_module)
    install(TARGETS varnello_impress_module LIBRARY DESTINATION ${VARNELLO_INSTALL_PROGRAM_DIR})
    install(TARGETS varnello_reveal RUNTIME DESTINATION ${VARNELLO_INSTALL_PROGRAM_DIR})
endif()
foreach(_file IN LISTS VARNELLO_SHIPPED_FILES VARNELLO_SAMPLE_FILES)
    get_filename_component(_subfolder "${_file}" DIRECTORY)
    install(FILES "${VARNELLO_RESOURCES_DIR}/${_file}"
        DESTINATION "${VARNELLO_INSTALL_PROGRAM_DIR}/${_subfolder}")
endforeach()

if(WIN32)
    include(WindowsPackage)
    return()
endif()
if(APPLE)
    return()
endif()

# A relative link, made here and installed as a link, so it stays right under
# DESTDIR, in the package and after the prefix is moved.
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/install-link")
file(CREATE_LINK "../${VARNELLO_INSTALL_PROGRAM_DIR}/varnello"
    "${CMAKE_CURRENT_BINARY_DIR}/install-link/varnello" SYMBOLIC)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/install-link/varnello" DESTINATION bin)

install(FILES "${VARNELLO_RESOURCES_DIR}/linux/${VARNELLO_APP_ID}.desktop"
    DESTINATION share/applications)
install(FILES "${VARNELLO_RESOURCES_DIR}/linux/${VARNELLO_APP_ID}.metainfo.xml"
    DESTINATION share/metainfo)
foreach(_size IN ITEMS 16 24 32 48 64 128 256)
    install(FILES "${VARNELLO_RESOURCES_DIR}/icons/varnello-${_size}.png"
        DESTINATION share/icons/hicolor/${_size}x${_size}/apps
        RENAME ${VARNELLO_APP_ID}.png)
endforeach()
install(FILES "${VARNELLO_RESOURCES_DIR}/icons/varnello.svg"
    DESTINATION share/icons/hicolor/scalable/apps
    RENAME ${VARNELLO_APP_ID}.svg)

# Debian package. The Qt libraries are found by dpkg-shlibdeps; the xcb
# platform plugin and the office the program drives are named by hand, since
# the program loads the one and starts the other at run time.
set(CPACK_PACKAGE_NAME varnello)
set(CPACK_PACKAGE_VENDOR Kelmaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Put many pictures into a new presentation in one run")
set(CPACK_PACKAGE_DESCRIPTION
    "Varnello collects picture files in an ordered list (files, whole folder trees, \
drag and drop, or the bundled samples), lets you put them in order, and inserts \
them into a new LibreOffice Impress presentation, each at its own size.")
set(CPACK_PACKAGE_CONTACT "Kelmaro <support@varnello.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libreoffice-impress")
# Opened on first use, not linked, so the linked-library scan misses them.
if(TARGET PkgConfig::VARNELLO_LIBHEIF)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libheif1")
endif()
if(TARGET PkgConfig::VARNELLO_TURBOJPEG)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libturbojpeg0")
endif()
include(CPack)
