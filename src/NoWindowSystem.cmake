# cmake -DFILES=a;b -DSTAMP=file -P NoWindowSystem.cmake: fails, naming the
# line, where one of the files includes an X header or asks Qt for the X
# connection; else touches STAMP.
foreach(file ${FILES})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<(xcb|X11)/|QX11Application")
    if(lines)
        list(GET lines 0 line)
        message(FATAL_ERROR "${file}: the window system is reached in platform/x11 alone: ${line}")
    endif()
endforeach()
file(TOUCH ${STAMP})
