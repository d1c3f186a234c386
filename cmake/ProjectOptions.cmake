# One interface target carries the language level, warnings and Qt defines
# that every target of the project shares.
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_17)
target_compile_definitions(project_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_KEYWORDS)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(project_options INTERFACE
        -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Wunused -Woverloaded-virtual -Wpedantic)
    if(VARNELLO_WERROR)
        target_compile_options(project_options INTERFACE -Werror)
    endif()
    if(VARNELLO_SANITIZE)
        target_compile_options(project_options INTERFACE
            -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(project_options INTERFACE -fsanitize=address,undefined)
    endif()
    # The fuzz build: every library instrumented for libFuzzer's coverage and
    # for the sanitizers; the fuzz targets link libFuzzer itself.
    if(VARNELLO_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "VARNELLO_FUZZ needs clang's libFuzzer: -DCMAKE_CXX_COMPILER=clang++")
        endif()
        target_compile_options(project_options INTERFACE
            -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
            -fno-omit-frame-pointer)
        target_link_options(project_options INTERFACE -fsanitize=address,undefined)
    endif()
elseif(MSVC)
    target_compile_options(project_options INTERFACE /W4 /permissive- /utf-8)
    if(VARNELLO_WERROR)
        target_compile_options(project_options INTERFACE /WX)
    endif()
endif()
