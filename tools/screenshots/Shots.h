#pragma once

// The pictures the screenshot command takes, in order. Each starts from the home screen with the
// ring at index 0 and nothing pushed: the shot's settings are written into the receiver's fields,
// the keys are pressed one after another (each time waiting until the stack stands still), then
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
    int keys[10];           // Qt keys pressed from the home screen; 0 ends the list
    Setting settings[2] = {};   // written before the keys; a null field ends the list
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
    { "radio",           { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, 0 },
                         { { "DataLink", "1" } } },
    { "radio-channel",   { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return,
                           Qt::Key_Down, Qt::Key_Right, 0 },
                         { { "DataLink", "1" } } },
    { "sim-card",        { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, 0 },
                         { { "DataLink", "2" } } },
    { "wifi",            { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, 0 },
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
    { "other-settings",  { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, 0 } },
    { "other-settings-time-zone", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return,
                                    Qt::Key_Down, Qt::Key_Right, 0 } },
    { "other-settings-language", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return,
                                   Qt::Key_Right, 0 } },
    { "record",          { Qt::Key_Return, 0 } },
    { "record-toggle",   { Qt::Key_Return, Qt::Key_Right, 0 } },
    { "record-interval", { Qt::Key_Return, Qt::Key_Down, Qt::Key_Right, 0 } },
    { "record-file-type", { Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Down, 0 } },
    { "record-file-interval", { Qt::Key_Return, Qt::Key_Up, Qt::Key_Right, 0 } },
    { "record-save",     { Qt::Key_Return, Qt::Key_Return, 0 } },
    // In base station mode the page has the two base station rows, and scrolls to the sixth.
    { "record-base",     { Qt::Key_Return, 0 }, { { "WorkMode", "2" } } },
    { "record-base-scrolled", { Qt::Key_Return, Qt::Key_Up, 0 }, { { "WorkMode", "2" } } },
    { "record-base-running", { Qt::Key_Return, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, 0 },
                             { { "WorkMode", "2" }, { "BaseStatus", "2" } } },
    // Stored values the page offers no option for: an interval not in the receiver's list, a file
    // type code without a name.
    { "record-unknown",  { Qt::Key_Return, 0 }, { { "RecordSampleInterval", "0.3" }, { "RecordFileType", "9" } } },
    { "other-settings-unknown-usb", { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, 0 },
                                    { { "UsbMode", "5" } } },
};

// The languages taken when --lang is not given (folder names, as in Languages::Files: the
// translation file "Corvane_<folder>.qm"). --lang all takes every language of Languages::Files.
inline constexpr const char *DefaultLanguages[] = { "zh_CN", "en_US" };

} // namespace Shots
