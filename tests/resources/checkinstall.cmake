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
    if(NOT "Exec=varnello" IN_LIST lines)
        problem("the menu entry does not start varnello")
    endif()
    if(NOT "Icon=${app_id}" IN_LIST lines)
        problem("the menu entry names another icon")
    endif()
endif()
expect_file("${prefix}/share/metainfo/${app_id}.metainfo.xml")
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
