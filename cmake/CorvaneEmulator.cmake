# Cross builds whose ARM programs run through qemu-user (CMAKE_CROSSCOMPILING_EMULATOR, set by
# cmake/toolchains/armhf-linux-gnueabihf.cmake): every test program, and every program the build
# itself runs, is started through corvane-emulator, a small host program built here with the
# host's C compiler. It runs the emulator in private PID and mount namespaces, gives that process
# tree a binfmt_misc entry of its own for ARM (so that a test can start the simulator) and keeps
# Qt's QProcess off the pidfd path that qemu-user 7.2 cannot emulate
# (cmake/emulator/corvane-emulator.c says how).

set(CORVANE_BINFMT_ENTRY /usr/lib/binfmt.d/qemu-arm.conf CACHE FILEPATH
    "The emulator's binfmt_misc entry (one :name:type:... line), registered for the tests under emulation")

find_program(CORVANE_HOST_CC NAMES gcc cc NO_CMAKE_FIND_ROOT_PATH)
if(NOT CORVANE_HOST_CC)
    message(FATAL_ERROR "The tests under emulation need a C compiler for this machine (gcc)")
endif()

set(_launcher ${CMAKE_BINARY_DIR}/host/corvane-emulator)
set(_launcher_source ${PROJECT_SOURCE_DIR}/cmake/emulator/corvane-emulator.c)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host)
add_custom_command(
    OUTPUT ${_launcher}
    COMMAND ${CORVANE_HOST_CC} -O2 -Wall -Wextra -o ${_launcher} ${_launcher_source}
    DEPENDS ${_launcher_source}
    COMMENT "Building the host's emulator launcher"
    VERBATIM)
add_custom_target(corvane-emulator ALL DEPENDS ${_launcher})

# Targets made from here on (all of them) take it; the toolchain file sets the plain emulator anew at
# every configure, so it is never wrapped twice.
set(CMAKE_CROSSCOMPILING_EMULATOR ${_launcher} ${CORVANE_BINFMT_ENTRY} ${CMAKE_CROSSCOMPILING_EMULATOR})

# The tests that need a child program skip with the launcher's reason; ctest counts them as skipped.
set(CORVANE_EMULATOR_SKIP_REGEX "under emulation an ARM program cannot start another one")
