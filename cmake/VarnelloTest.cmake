# Leaks of process-lifetime allocations in the libraries the tests load; any
# other leak fails the test under the sanitizer build.
set(VARNELLO_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/../tests/lsan.supp")
cmake_path(NORMAL_PATH VARNELLO_LSAN_SUPPRESSIONS)

# varnello_add_test(<name> LABEL <core|gui|office> SOURCES ... LIBS ...)
# One Qt Test executable, registered with CTest, run offscreen on Linux.
function(varnello_add_test name)
    cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # Each test is a QObject whose slots are the test functions.
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE project_options Qt6::Test ${T_LIBS})
    if(WIN32)
        # Under Wine the console output of Qt Test is lost: results go to a file.
        add_test(NAME ${name} COMMAND ${name} -o ${name}.txt,txt
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT T_LABEL)
        set(T_LABEL core)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
    # The static Qt for Windows has no offscreen platform (it needs FreeType):
    # there the tests use the windows platform, under Wine on a private display.
    if(NOT WIN32)
        # The UNO libraries keep no frame pointers: a leak's stack is followed
        # through them only by the slow unwinder, which the suppressions for
        # the UNO runtime's type caches need to see their frame.
        set(asan_options "detect_leaks=1")
        if(T_LABEL STREQUAL "office")
            string(APPEND asan_options ":fast_unwind_on_malloc=0")
        endif()
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=${asan_options};LSAN_OPTIONS=suppressions=${VARNELLO_LSAN_SUPPRESSIONS}:print_suppressions=0")
    endif()
endfunction()
