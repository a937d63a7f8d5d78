# brontavi_layer(TARGET FOLDER SOURCES files... LINKS targets...): a static
# library made of one folder of src/. Its include path holds that folder alone,
# reached as "<folder>/...", and each library it links brings its own: a
# header of a folder that is not below it is not found, so an include that
# points upward fails to compile.
function(brontavi_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;LINKS")
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    qt_add_library(${target} STATIC ${layer_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${layer_LINKS})
endfunction()
