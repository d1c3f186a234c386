# Installs the build tree into a scratch prefix and checks the layout a user
# gets, then removes the prefix again.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> [-DBACKEND_MODULE=<file name>]
#         -P checkinstall.cmake

cmake_minimum_required(VERSION 3.21)

set(prefix "${WORK_DIR}/prefix")
set(app_id org.kelmaro.Varnello)
set(problems "")

macro(problem text)
    list(APPEND problems "${text}")
endmacro()

macro(expect_file path)
    if(NOT EXISTS "${path}")
        problem("missing ${path}")
    endif()
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
# cmake --install writes its manifest into the build tree; it goes again
# unless a real install left one there.
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(had_manifest FALSE)
if(EXISTS "${manifest}")
    set(had_manifest TRUE)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    problem("cmake --install failed: ${errors}")
endif()

# The program folder: the program and the files it finds beside itself.
set(folder "${prefix}/lib/varnello")
foreach(file varnello HAND-M.CUR drag.ico x/o.cjs)
    expect_file("${folder}/${file}")
endforeach()
# The office backend's module and its guard, when the build has them: the
# program finds both in its own folder.
if(BACKEND_MODULE)
    expect_file("${folder}/${BACKEND_MODULE}")
    expect_file("${folder}/varnello-reveal")
endif()
file(GLOB samples "${folder}/Samples/*")
list(LENGTH samples sample_count)
if(sample_count LESS 8)
    problem("only ${sample_count} sample pictures installed")
endif()

# The command on the PATH is a relative link to the program, so the program
# still finds its folder when started through it.
set(link "${prefix}/bin/varnello")
if(NOT IS_SYMLINK "${link}")
    problem("${link} is not a link")
else()
    file(READ_SYMLINK "${link}" target)
    if(NOT target STREQUAL "../lib/varnello/varnello")
        problem("${link} points at ${target}")
    endif()
    get_filename_component(resolved "${link}" REALPATH)
    get_filename_component(expected "${folder}/varnello" REALPATH)
    if(NOT resolved STREQUAL expected OR NOT EXISTS "${resolved}")
        problem("${link} resolves to ${resolved}")
    endif()
endif()

# Desktop integration.
set(desktop "${prefix}/share/applications/${app_id}.desktop")
expect_file("${desktop}")
if(EXISTS "${desktop}")
    file(STRINGS "${desktop}" lines)
    # The file manager hands the chosen files on the command line.
    if(NOT "Exec=varnello %F" IN_LIST lines)
        problem("the menu entry does not start varnello with the files")
    endif()
    # Read whole: file(STRINGS) would split the list at its semicolons.
    file(READ "${desktop}" desktop_text)
    set(desktop_types "")
    if(desktop_text MATCHES "\nMimeType=([^\n]+)")
        set(desktop_types "${CMAKE_MATCH_1}")
        list(REMOVE_ITEM desktop_types "")
    endif()
    if(NOT desktop_types)
        problem("the menu entry declares no picture types")
    endif()
    if(NOT "Icon=${app_id}" IN_LIST lines)
        problem("the menu entry names another icon")
    endif()
endif()
set(metainfo "${prefix}/share/metainfo/${app_id}.metainfo.xml")
expect_file("${metainfo}")
# AppStream provides the same types the menu entry opens.
if(EXISTS "${metainfo}" AND EXISTS "${desktop}")
    file(READ "${metainfo}" text)
    string(REGEX MATCHALL "<mediatype>[^<]+</mediatype>" elements "${text}")
    set(provided "")
    foreach(element IN LISTS elements)
        string(REGEX REPLACE "</?mediatype>" "" type "${element}")
        list(APPEND provided "${type}")
    endforeach()
    list(SORT provided)
    list(SORT desktop_types)
    if(NOT provided STREQUAL desktop_types)
        problem("AppStream provides ${provided}, the menu entry opens ${desktop_types}")
    endif()
endif()
foreach(size 16 24 32 48 64 128 256)
    expect_file("${prefix}/share/icons/hicolor/${size}x${size}/apps/${app_id}.png")
endforeach()
expect_file("${prefix}/share/icons/hicolor/scalable/apps/${app_id}.svg")

file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT had_manifest)
    file(REMOVE "${manifest}")
endif()
if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Install layout:\n  ${text}")
endif()
