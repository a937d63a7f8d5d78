# Run by the install (see CMakeLists.txt): installs the desktop entry ENTRY
# into DATADIR/applications of the install's prefix (by way of STAGING_DIR), its Exec line naming the
# command in BINDIR by its absolute path, which is known only now (cmake
# --install --prefix, cpack). The entry then starts the program whether or not
# that folder is on the session's PATH, as ~/.local/bin often is not.
cmake_path(ABSOLUTE_PATH BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE bindir)
set(command "${bindir}/brontavi")
# The Exec value's own rules: a per cent sign doubled; a path with a blank or
# a character the shell would read quoted, with \ " ` $ escaped inside; and
# then every backslash escaped once more, as in every value of the entry.
string(REPLACE "%" "%%" command "${command}")
if(command MATCHES "[^-A-Za-z0-9_./+%,:@=]")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" command "${command}")
    set(command "\"${command}\"")
endif()
string(REPLACE "\\" "\\\\" command "${command}")

file(READ "${ENTRY}" entry)
string(REPLACE "\nExec=brontavi\n" "\nExec=${command}\n" installed "${entry}")
if(installed STREQUAL entry)
    message(FATAL_ERROR "${ENTRY} has no line Exec=brontavi")
endif()
# Installed from a file of this install's own: packages may be made from one
# build folder at the same time.
get_filename_component(name "${ENTRY}" NAME)
string(RANDOM LENGTH 16 suffix)
set(staged "${STAGING_DIR}/${name}.${suffix}")
file(WRITE "${staged}" "${installed}")
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications"
    RENAME "${name}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${staged}")
