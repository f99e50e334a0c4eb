# The receiver's board: ARMv7 hard-float Linux, built with Debian's cross compiler against Debian's
# multiarch armhf packages (dpkg --add-architecture armhf; scripts/packages/board/armhf.txt), so
# there is no sysroot: the armhf headers and libraries live in /usr/include/arm-linux-gnueabihf
# and /usr/lib/arm-linux-gnueabihf. Debian's armhf Qt CMake files point moc, rcc, qmlcachegen and
# lrelease at the host's own tools.
#
#   cmake -S . -B build-board -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake \
#         -DCORVANE_BOARD=ON -DCMAKE_BUILD_TYPE=Release
#
# ctest runs the ARM test programs through qemu-user (the project wraps it in a small launcher of
# its own, see cmake/CorvaneEmulator.cmake).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static -L /)

# GCC notes that some std::vector arguments are passed differently than before GCC 7.1; that
# matters only when linking with code built by such an old compiler, which never happens here.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
