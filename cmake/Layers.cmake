# The folders of src/, bottom layer first. A folder includes headers of its
# own layer and the layers below it, never above (tests/layers checks the
# sources against this order). Sub-folders (platform/win32,
# powerpoint/impress, powerpoint/com) belong to their parent's layer.
set(VARNELLO_LAYERS
    platform
    core
    picture
    folderimport
    picturelist
    powerpoint
    samples
    app)

# varnello_layer_includes(<target> <folder>)
# Gives <target> the include root of its folder: a folder of the build tree
# holding one link, named <folder>, to src/<folder>. So `#include
# "core/pathhelpers.h"` compiles only in targets that link a library of
# src/core, not in every target of the project. A sub-folder is reached through
# its parent's link ("powerpoint/impress/..."), by the targets that link it.
function(varnello_layer_includes target folder)
    if(NOT folder IN_LIST VARNELLO_LAYERS)
        message(FATAL_ERROR "${folder} is no layer of src/ (see cmake/Layers.cmake)")
    endif()
    set(root "${CMAKE_BINARY_DIR}/include/${folder}")
    set(link "${root}/${folder}")
    set(original "${PROJECT_SOURCE_DIR}/src/${folder}")
    set(current "")
    if(IS_SYMLINK "${link}")
        file(READ_SYMLINK "${link}" current)
    endif()
    if(NOT current STREQUAL original)
        file(REMOVE "${link}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${original}" "${link}" SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
