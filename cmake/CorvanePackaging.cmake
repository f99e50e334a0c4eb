# The Debian packages of the board (scripts/board.sh package runs cpack with these settings in
# build-board/):
#
#   corvane         the panel, its camera test frame, the systemd unit and /etc/default/corvane
#   corvane-tools   receiver-sim (capture, replay, check, layout on the board; its install rule
#                   is in tools/receiver-sim/) and its unit receiver-sim.service, disabled
#
# Included once from the top-level CMakeLists.txt before the subdirectories, so that every install
# rule without a component of its own belongs to `corvane`.

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME corvane)

set(CORVANE_PACKAGE_MAINTAINER "Corvane front-panel team <panel@corvane.example>" CACHE STRING
    "Maintainer field of the Debian packages")

# The package version: the project's version on its release tag (v1.0), otherwise the project's
# version followed by the number of commits and the commit ("1.0+git317.gebd9f77"), which sorts
# above the release it follows and below the next one.
set(_corvane_package_version ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match --match v${PROJECT_VERSION}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE _on_tag
                    OUTPUT_QUIET ERROR_QUIET)
    if(NOT _on_tag EQUAL 0)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _count
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _commit
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(_count AND _commit)
            set(_corvane_package_version "${PROJECT_VERSION}+git${_count}.g${_commit}")
        endif()
    endif()
endif()

# The QML modules the panel imports at run time, from the list the board build installs too.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages/board/qml-runtime.txt _qml_lines REGEX "^[a-z0-9]")
set(_qml_depends)
foreach(line IN LISTS _qml_lines)
    string(REGEX REPLACE "[ \t#].*$" "" line "${line}")
    string(REGEX REPLACE ":armhf$" "" line "${line}")
    list(APPEND _qml_depends ${line})
endforeach()
list(JOIN _qml_depends ", " _qml_depends)

# ---- what the packages hold besides the programs
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${_packaging}/corvane.service DESTINATION /lib/systemd/system COMPONENT corvane)
install(FILES ${_packaging}/corvane.default DESTINATION /etc/default RENAME corvane COMPONENT corvane)
# The simulator's unit, disabled by default (no maintainer script enables it): a test board
# enables it so that the simulator stands in for the main service (docs/board.md).
install(FILES ${_packaging}/receiver-sim.service DESTINATION /lib/systemd/system COMPONENT tools)

# Each package carries its manual page, its copyright file and a compressed changelog (gzip -n: no
# time stamp, so the same sources give the same package).
set(_docs ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_docs})
# The changelog's date is the commit's, so that the same commit gives the same package.
string(TIMESTAMP _changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%aD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE _commit_date
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_commit_date)
        set(_changelog_date "${_commit_date}")
    endif()
endif()
foreach(package corvane corvane-tools)
    configure_file(${_packaging}/changelog.in ${_docs}/${package}.changelog @ONLY)
    execute_process(COMMAND gzip -9nc ${_docs}/${package}.changelog
                    OUTPUT_FILE ${_docs}/${package}.changelog.gz RESULT_VARIABLE _gzip)
    if(NOT _gzip EQUAL 0)
        message(FATAL_ERROR "gzip failed for the ${package} changelog")
    endif()
endforeach()
foreach(page corvane receiver-sim)
    execute_process(COMMAND gzip -9nc ${_packaging}/${page}.1 OUTPUT_FILE ${_docs}/${page}.1.gz
                    RESULT_VARIABLE _gzip)
    if(NOT _gzip EQUAL 0)
        message(FATAL_ERROR "gzip failed for the ${page} manual page")
    endif()
endforeach()
install(FILES ${_docs}/corvane.1.gz DESTINATION share/man/man1 COMPONENT corvane)
install(FILES ${_docs}/receiver-sim.1.gz DESTINATION share/man/man1 COMPONENT tools)
install(FILES ${_packaging}/copyright DESTINATION share/doc/corvane COMPONENT corvane)
install(FILES ${_docs}/corvane.changelog.gz DESTINATION share/doc/corvane RENAME changelog.gz
        COMPONENT corvane)
install(FILES ${_packaging}/copyright DESTINATION share/doc/corvane-tools COMPONENT tools)
install(FILES ${_docs}/corvane-tools.changelog.gz DESTINATION share/doc/corvane-tools
        RENAME changelog.gz COMPONENT tools)

# ---- cpack: one .deb per component, into the build directory
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${_corvane_package_version})
set(CPACK_PACKAGE_CONTACT ${CORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL corvane tools)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
if(NOT CMAKE_CROSSCOMPILING)
    # A desktop build packages for the machine it runs on.
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CORVANE_PACKAGE_NAME corvane)
set(CPACK_DEBIAN_CORVANE_PACKAGE_DEPENDS "${_qml_depends}")
set(CPACK_DEBIAN_CORVANE_PACKAGE_CONTROL_EXTRA
    ${_packaging}/conffiles ${_packaging}/postinst ${_packaging}/prerm ${_packaging}/postrm)
set(CPACK_DEBIAN_CORVANE_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_CORVANE_DESCRIPTION "front panel of the GNSS survey receiver
The front-panel user interface of the receiver: it draws the receiver's
live state on the 400 x 240 framebuffer, changes its working settings and
starts its maintenance and power actions, read from and requested through
the System V shared-memory segments of the receiver's main service. It runs
the panel's keys, display sleep, orientation and watchdog feed.

The package starts the panel at boot (corvane.service); its settings are
in /etc/default/corvane.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME corvane-tools)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "support tools for the receiver's front panel
receiver-sim, for support staff and the main service's developers on the
board: it captures the main service's shared-memory segments read-only to
a file and replays them, checks a running main service (or a capture) for
values the panel would show wrongly, and prints the segment layout as a C
header or a table. It also stands in for the main service when none runs.")

include(CPack)
