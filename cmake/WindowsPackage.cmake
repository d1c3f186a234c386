# The zip a Windows user unpacks: varnello.exe with its files beside it,
# linked statically (Qt and the compiler's runtime), so it needs no DLLs.
#
# Qt is under the LGPL, which asks that users can relink the program with a
# Qt of their own. The zip carries, in relink/, the program's own objects and
# libraries and a CMake project that links them against any Qt 6 for the same
# compiler, with the licence texts and where the Qt source came from.
#
# Included from cmake/Install.cmake for WIN32 builds.

set(_relink_libraries
    varnello_ui varnello_samples varnello_powerpoint varnello_powerpoint_com
    varnello_com varnello_folderimport varnello_picturelist varnello_picture
    varnello_core varnello_platform varnello_win32files)
set(_relink_present)
foreach(_library IN LISTS _relink_libraries)
    if(TARGET ${_library})
        install(FILES $<TARGET_FILE:${_library}> DESTINATION relink/lib)
        list(APPEND _relink_present ${_library})
    endif()
endforeach()
install(FILES $<TARGET_OBJECTS:varnello_main> $<TARGET_OBJECTS:varnello_icon>
    DESTINATION relink/objects)
list(JOIN _relink_present " " VARNELLO_RELINK_LIBRARIES)
set(VARNELLO_QT_SOURCE "the Qt ${Qt6_VERSION} source" CACHE STRING
    "Where the Qt linked into the Windows program came from, for the zip's licence note")
foreach(_file IN ITEMS CMakeLists.txt README.txt)
    configure_file("${PROJECT_SOURCE_DIR}/resources/windows/relink/${_file}.in"
        "${CMAKE_CURRENT_BINARY_DIR}/relink/${_file}" @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/relink/${_file}" DESTINATION relink)
endforeach()
foreach(_licence IN ITEMS LGPL-3 GPL-3)
    if(EXISTS "/usr/share/common-licenses/${_licence}")
        install(FILES "/usr/share/common-licenses/${_licence}"
            DESTINATION licences RENAME ${_licence}.txt)
    endif()
endforeach()

set(CPACK_PACKAGE_NAME Varnello)
set(CPACK_PACKAGE_VENDOR Kelmaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "Varnello-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
