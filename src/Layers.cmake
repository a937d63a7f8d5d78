# The compiler's warnings and Qt's refusals, on every library of ours and
# everything linking one. Our own builds make the warnings errors
# (CMAKE_COMPILE_WARNING_AS_ERROR, set by the test command); a packager's build
# with a newer compiler must not fail on a warning that compiler has newly
# learnt. Qt 6.4 knows QT_DISABLE_DEPRECATED_BEFORE only; the other two take
# effect from Qt 6.5 and 6.7 on.
if(NOT TARGET brontavi_checks)
    add_library(brontavi_checks INTERFACE)
    target_compile_options(brontavi_checks INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
        -Wundef -Wshadow $<$<CXX_COMPILER_ID:GNU>:-Wlogical-op>)
    target_compile_definitions(brontavi_checks INTERFACE
        QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_DISABLE_DEPRECATED_UP_TO=0x060400
        QT_NO_CONTEXTLESS_CONNECT)
endif()

# brontavi_layer(TARGET FOLDER SOURCES files... LINKS targets...): a static
# library made of one folder of src/. Its include path holds that folder alone,
# reached as "<folder>/...", and each library it links brings its own: a
# header of a folder that is not below it is not found, so an include that
# points upward fails to compile.
#
# Only a layer marked WINDOW_SYSTEM may include the X headers (xcb, libSM and
# the other X11/ ones) or reach the X connection through Qt: everywhere else
# the build stops at such a line, so that the window system stays in one room.
function(brontavi_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "WINDOW_SYSTEM" "" "SOURCES;LINKS")
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(checked "")
    if(NOT layer_WINDOW_SYSTEM)
        list(TRANSFORM layer_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
        set(checked ${CMAKE_CURRENT_BINARY_DIR}/${target}.no-window-system)
        add_custom_command(OUTPUT ${checked}
            COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" -DSTAMP=${checked}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/NoWindowSystem.cmake
            DEPENDS ${layer_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/NoWindowSystem.cmake
            VERBATIM)
    endif()
    qt_add_library(${target} STATIC ${layer_SOURCES} ${checked})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${layer_LINKS} brontavi_checks)
endfunction()
