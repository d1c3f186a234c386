# The files that ship beside the program: the cursors, the skin and the sample
# pictures are copied into the program folder of the build tree, so the built
# program finds them exactly as the installed one does. The program icon is
# compiled into the program.
#
# Included after src/, once the program target exists.

set(VARNELLO_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

# Relative to resources/ and to the program folder alike.
set(VARNELLO_SHIPPED_FILES
    HAND-M.CUR
    drag.ico
    x/o.cjs
)
file(GLOB VARNELLO_SAMPLE_FILES CONFIGURE_DEPENDS
    RELATIVE "${VARNELLO_RESOURCES_DIR}"
    "${VARNELLO_RESOURCES_DIR}/Samples/*")
list(SORT VARNELLO_SAMPLE_FILES)

set(_varnello_copies)
foreach(_file IN LISTS VARNELLO_SHIPPED_FILES VARNELLO_SAMPLE_FILES)
    set(_from "${VARNELLO_RESOURCES_DIR}/${_file}")
    set(_to "${VARNELLO_PROGRAM_DIR}/${_file}")
    add_custom_command(OUTPUT "${_to}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_from}" "${_to}"
        DEPENDS "${_from}"
        COMMENT "Copying ${_file} into the program folder"
        VERBATIM)
    list(APPEND _varnello_copies "${_to}")
endforeach()
add_custom_target(varnello_resources ALL DEPENDS ${_varnello_copies})

# The icon as a Qt resource in an object library, so its objects go straight
# into whatever links it (no static-library initialiser gets dropped).
add_library(varnello_icon OBJECT "${VARNELLO_RESOURCES_DIR}/varnello.qrc")
# No zstd: the Windows build's rcc is the host's, and its Qt has no zstd.
set_target_properties(varnello_icon PROPERTIES AUTORCC ON AUTORCC_OPTIONS "--no-zstd")
target_link_libraries(varnello_icon PRIVATE Qt6::Core)

if(TARGET varnello)
    add_dependencies(varnello varnello_resources)
    target_link_libraries(varnello PRIVATE varnello_icon)
endif()
