#pragma once

// The pictures the screenshot command takes, in order. Each starts from the home screen with the
// ring at index 0 and nothing pushed: the shot's settings are written into the receiver's fields,
// the page of `push`, when given, is pushed (with the stack as its stackView), the keys are
// pressed one after another (each time waiting until the stack stands still), then
// the window is saved as <language>/<name>.png, then Esc is pressed until the home screen is back
// and the receiver's settings are put back as they were before the shot (so a shot whose keys
// choose a data link leaves the next shots the receiver it found). A new page gets its row here;
// the text layout check (TextLayout.h) looks at it in every language without further ado.

#include <Qt>

namespace Shots {

// A receiver field (by its layout name) and the value written into it for a shot: the text of a
// text field, the character of a character field.
struct Setting
{
    const char *field;
    const char *value;
};

struct Shot
{
    const char *name;       // file name without .png
    // Qt keys pressed from the home screen (or the pushed page); 0 ends the list. The board's own
    // keys (Enter is Key_Enter, power is Key_PowerOff), which both builds take: the desktop's
    // stand-ins Return and P do nothing on the board build.
    int keys[10];
    Setting settings[2] = {};   // written before the keys; a null field ends the list
    const char *push = nullptr;     // a page opened first, for pages no key reaches from home
    int waitMs = 1200;      // after the last key, before the picture
    // The picture waits until the page's self-check has every module's result (then waitMs more).
    bool untilSelfChecked = false;
    bool textless = false;  // the page draws no text, so both languages give the same picture
};

// Every data link the panel knows, in an order of the receiver's own.
inline constexpr char AllDataLinks[] = "DUET|NO_DATALINK|ETHERNET|DUAL|WIFI|BLUETOOTH|EXT|CELLULAR_NET|UHF";

inline constexpr Shot Table[] = {
    { "home",            { 0 } },
    { "work-mode",       { Qt::Key_Right, 0 } },
    // The data link page reads the receiver's list and link again as the ring leaves it (Right,
    // then Left brings it back); Enter there chooses the link the shot has set. An empty list gives
    // the panel's default capabilities.
    { "data-link",       { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, 0 },
                         { { "DataLinkList", "" }, { "DataLink", "9" } } },
    { "data-link-all",   { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, 0 },
                         { { "DataLinkList", AllDataLinks }, { "DataLink", "9" } } },
    { "radio",           { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter, 0 },
                         { { "DataLink", "1" } } },
    { "radio-channel",   { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter,
                           Qt::Key_Down, Qt::Key_Right, 0 },
                         { { "DataLink", "1" } } },
    { "sim-card",        { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter, 0 },
                         { { "DataLink", "2" } } },
    { "wifi",            { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter, 0 },
                         { { "DataLink", "6" } } },
    { "settings",        { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, 0 } },
    { "ethernet-info",   { Qt::Key_Left, Qt::Key_Left, 0 } },
    { "ethernet-info-scrolled", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, 0 } },
    { "ethernet-setting", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter, 0 } },
    { "ethernet-setting-address", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Right,
                                    Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, 0 } },
    { "ethernet-setting-port", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right,
                                 Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, 0 } },
    { "ethernet-setting-save", { Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter, Qt::Key_Enter, 0 } },
    { "status",          { Qt::Key_Left, 0 } },
    { "position",        { Qt::Key_Up, 0 } },
    { "system-info",     { Qt::Key_Down, 0 } },
    { "system-info-scrolled", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, 0 } },
    { "other-settings",  { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, 0 } },
    { "other-settings-time-zone", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter,
                                    Qt::Key_Down, Qt::Key_Right, 0 } },
    { "other-settings-language", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter,
                                   Qt::Key_Right, 0 } },
    { "record",          { Qt::Key_Enter, 0 } },
    { "record-toggle",   { Qt::Key_Enter, Qt::Key_Right, 0 } },
    { "record-interval", { Qt::Key_Enter, Qt::Key_Down, Qt::Key_Right, 0 } },
    { "record-file-type", { Qt::Key_Enter, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Down, 0 } },
    { "record-file-interval", { Qt::Key_Enter, Qt::Key_Up, Qt::Key_Right, 0 } },
    { "record-save",     { Qt::Key_Enter, Qt::Key_Enter, 0 } },
    // In base station mode the page has the two base station rows, and scrolls to the sixth.
    { "record-base",     { Qt::Key_Enter, 0 }, { { "WorkMode", "2" } } },
    { "record-base-scrolled", { Qt::Key_Enter, Qt::Key_Up, 0 }, { { "WorkMode", "2" } } },
    { "record-base-running", { Qt::Key_Enter, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, 0 },
                             { { "WorkMode", "2" }, { "BaseStatus", "2" } } },
    // Stored values the page offers no option for: an interval not in the receiver's list, a file
    // type code without a name.
    { "record-unknown",  { Qt::Key_Enter, 0 }, { { "RecordSampleInterval", "0.3" }, { "RecordFileType", "9" } } },
    { "other-settings-unknown-usb", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter, 0 },
                                    { { "UsbMode", "5" } } },
    { "shutdown",        { Qt::Key_PowerOff, 0 } },
    { "shutdown-reboot", { Qt::Key_PowerOff, Qt::Key_Right, 0 } },
    { "shutdown-default", { Qt::Key_PowerOff, Qt::Key_Left, 0 } },
    { "power-off",       { Qt::Key_PowerOff, Qt::Key_Enter, 0 } },
    { "power-off-progress", { Qt::Key_PowerOff, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter, 0 }, {}, nullptr, 500 },
    { "reboot",          { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter, Qt::Key_Right, 0 } },
    { "factory-settings", { Qt::Key_PowerOff, Qt::Key_Left, Qt::Key_Enter, 0 } },
    { "clear-ephemeris", { 0 }, {}, "qrc:/src/pages/settings/ClearEphemeris.qml" },
    { "clear-ephemeris-progress", { Qt::Key_Right, Qt::Key_Enter, 0 }, {}, "qrc:/src/pages/settings/ClearEphemeris.qml", 500 },
    { "reset-oem",       { Qt::Key_Right, 0 }, {}, "qrc:/src/pages/settings/ResetOEM.qml" },
    { "operation-succeed", { 0 }, {}, "qrc:/src/controls/OperationSucceed.qml" },
    { "progress-ring",   { 0 }, {}, "qrc:/screenshots/ProgressRingScene.qml", 1200, false, true },
    { "self-check-start", { 0 }, {}, "qrc:/src/pages/settings/SystemSelfCheckPage.qml", 500, false, true },
    { "self-check-running", { 0 }, {}, "qrc:/src/pages/settings/SystemSelfCheckPage.qml", 4600, false, true },
    { "self-check-results", { 0 }, {}, "qrc:/src/pages/settings/SystemSelfCheckPage.qml", 1200, true, true },
    // No page opens the camera page; it is pushed as a page would open it.
    { "camera",          { 0 }, {}, "qrc:/src/pages/settings/CameraView.qml" },
};

// The module codes the screenshot simulator ends every self-check with (GNSS board, radio,
// cellular, Wi-Fi, Bluetooth, sensor, EEPROM): passed, not available and failed modules at once.
inline constexpr const char *SelfCheckResults = "3823382";

// The languages taken when --lang is not given (folder names, as in Languages::Files: the
// translation file "Corvane_<folder>.qm"). --lang all takes every language of Languages::Files.
inline constexpr const char *DefaultLanguages[] = { "zh_CN", "en_US" };

} // namespace Shots
