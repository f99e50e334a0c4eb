#pragma once

// The Qt environment of the board: framebuffer output, evdev touch panel and keys, font and QML
// directories, software scene graph. Applied at start-up with overwrite, in this order.
//
// The last row makes the evdev rows the ones in force: a Qt built with libinput (as Debian's is)
// reads the framebuffer platform's input through libinput unless QT_QPA_FB_NO_LIBINPUT is a
// non-zero number, and libinput takes every input device it finds and ignores the evdev
// parameters (the four key devices, the touch panel's rotation). With it, Qt's own evdev keyboard
// and touch handlers read exactly the devices and rotation named here.

namespace BoardEnvironment {

struct Variable
{
    const char *name;
    const char *value;
};

inline constexpr Variable Table[] = {
    { "QT_QPA_EVDEV_TOUCHSCREEN_PARAMETERS", "/dev/input/event1:rotate=180" },
    { "QT_QPA_GENERIC_PLUGINS", "evdevmouse:/dev/input/event1" },
    { "QT_QPA_PLATFORM", "linuxfb:tty=/dev/fb0" },
    { "QT_QPA_FONTDIR", "/usr/lib/qt5/fonts" },
    { "QML2_IMPORT_PATH", "/usr/lib/qt5/qml" },
    { "QMLSCENE_DEVICE", "software" },
    { "QT_QPA_EVDEV_KEYBOARD_PARAMETERS", "/dev/input/event0:/dev/input/event1:/dev/input/event2:/dev/input/event3" },
    { "QT_QPA_FB_NO_LIBINPUT", "1" },
};

} // namespace BoardEnvironment
