#pragma once

// The pictures the screenshot command takes, in order. Each starts from the home screen with the
// ring at index 0 and nothing pushed: the keys are pressed one after another (each time waiting
// until the stack stands still), then the window is saved as <language>/<name>.png, then Esc is
// pressed until the home screen is back. A new page gets its row here.

#include "core/SegmentLayout.h"

#include <Qt>

namespace Shots {

struct Shot
{
    const char *name;       // file name without .png
    int keys[6];            // Qt keys pressed from the home screen; 0 ends the list
    // A page no key opens, pushed by URL (with the stack) after the keys; null for none.
    const char *push = nullptr;
    // A one-character setting stored before the keys and put back after the picture (the simulator
    // is not asked to apply it); null for none.
    const Layout::Field *field = nullptr;
    char value = 0;
};

inline constexpr Shot Table[] = {
    { "home",            { 0 } },
    { "work-mode",       { Qt::Key_Right, 0 } },
    { "data-link",       { Qt::Key_Right, Qt::Key_Right, 0 } },
    { "settings",        { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, 0 } },
    { "ethernet-info",   { Qt::Key_Left, Qt::Key_Left, 0 } },
    { "ethernet-info-scrolled", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, 0 } },
    { "status",          { Qt::Key_Left, 0 } },
    { "position",        { Qt::Key_Up, 0 } },
    { "system-info",     { Qt::Key_Down, 0 } },
    { "system-info-scrolled", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, 0 } },
    { "other-settings",  { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, 0 } },
    { "other-settings-time-zone", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down } },
    { "record",          { Qt::Key_Return, 0 } },
    { "record-interval", { Qt::Key_Return, Qt::Key_Down, Qt::Key_Right, 0 } },
    { "record-base",     { Qt::Key_Return, 0 }, nullptr, &Layout::WorkMode, '2' },
    { "record-base-scrolled", { Qt::Key_Return, Qt::Key_Up, 0 }, nullptr, &Layout::WorkMode, '2' },
    { "camera",          { 0 }, "qrc:/src/pages/settings/CameraView.qml" },
};

struct Language
{
    const char *folder;
    int code;               // DeviceController::Language
};

inline constexpr Language Languages[] = {
    { "zh_CN", '0' },
    { "en_US", '1' },
};

} // namespace Shots
