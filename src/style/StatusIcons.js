.pragma library
.import Quarvelin.Quick.Controls 1.0 as GNSS10

// Every icon a page chooses by a state, as data: for each kind of icon, the picture of each state
// it has one for and the picture of every other state ("other"), below qrc:/res/icons/. A page
// asks for one with icon(kind, state); nothing else names these files.

var folder = "qrc:/res/icons/"

var Home = GNSS10.MainPageStatusCheck
var Check = GNSS10.SystemSelfCheckCallback

// The self-check icon of a module (its picture in res/icons/selfcheck/<state folder>/): passed,
// failed and not available have their own folders; before and during a check, the plain one.
function selfCheckKind(file) {
    return { "states": [[Check.S_OK, "selfcheck/succee/" + file],
                        [Check.S_FAIL, "selfcheck/error/" + file],
                        [Check.S_NONE, "selfcheck/none/" + file]],
             "other": "selfcheck/normal/" + file }
}

// A button image that has a highlighted picture (state true) and a plain one.
function highlightKind(highlighted, plain) {
    return { "states": [[true, highlighted]], "other": plain }
}

var kinds = {
    // The home screen's status bar and data arrow, by the home model's states.
    "bluetooth": { "states": [[Home.BT_OFF, "statusbar/btclose.png"],
                              [Home.BT_CONNECTED, "statusbar/btconnected.png"]],
                   "other": "statusbar/btunconnected.png" },
    "wifi": { "states": [[Home.WF_OFF, "statusbar/wifi-close.png"],
                         [Home.WF_UNCONNECTED, "statusbar/wifi-unconnected.png"],
                         [Home.WF_AP, "statusbar/wifi-ap.png"]],
              "other": "statusbar/wifi-connected.png" },
    "archive": { "states": [[Home.ACV_ON1, "statusbar/rec1.png"],
                            [Home.ACV_ON2, "statusbar/rec2.png"]],
                 "other": "statusbar/norec.png" },
    "cellular": { "states": [[Home.GPRS_DISABLED, "statusbar/signalclose.png"],
                             [Home.GPRS_SIG_NO, "statusbar/signal0.png"],
                             [Home.GPRS_SIG_1, "statusbar/signal1.png"],
                             [Home.GPRS_SIG_2, "statusbar/signal2.png"],
                             [Home.GPRS_SIG_3, "statusbar/signal3.png"]],
                  "other": "statusbar/signal4.png" },
    "dataArrow": { "states": [[Home.DTS_DOWN, "statusbar/datadownload.png"],
                              [Home.DTS_UP, "statusbar/dataupload.png"]],
                   "other": "statusbar/datatran.png" },
    // Shown only while a disk is in (the page hides it otherwise).
    "usbDisk": { "states": [], "other": "statusbar/USB.png" },
    // The status bar's battery outline: on external power, empty on battery, any other charge.
    "batteryOutline": { "states": [["charging", "statusbar/batcharge.png"],
                                   ["empty", "statusbar/batterylow.png"]],
                        "other": "statusbar/battery.png" },

    // The host status page: the battery by "charging", "low" or "normal", the two temperatures
    // by "high" or "normal".
    "battery": { "states": [["charging", "workstatus/charge.png"],
                            ["low", "workstatus/batterylow.png"]],
                 "other": "workstatus/bat.png" },
    "mainTemperature": { "states": [["high", "workstatus/hightemp.png"]], "other": "workstatus/temp.png" },
    "oemTemperature": { "states": [["high", "workstatus/OEMhightemp.png"]], "other": "workstatus/OEMtemp.png" },

    // A setting that is on (true) or off, such as DHCP.
    "switch": { "states": [[true, "open.png"]], "other": "close.png" },

    // The self-check page: each module's icon, and the mark under it (not available, or checking).
    "selfCheck.oem": selfCheckKind("OEM.png"),
    "selfCheck.uhf": selfCheckKind("uhf.png"),
    "selfCheck.r4g": selfCheckKind("network.png"),
    "selfCheck.wifi": selfCheckKind("WIFI.png"),
    "selfCheck.bt": selfCheckKind("bt.png"),
    "selfCheck.sensor": selfCheckKind("sensor.png"),
    "selfCheck.eeprom": selfCheckKind("EEPROM.png"),
    "selfCheckMark": { "states": [[Check.S_NONE, "selfcheck/none/NA.png"]],
                       "other": "selfcheck/normal/cheching.png" },

    // Buttons by whether they are highlighted (true).
    "choiceButton": highlightKind("select.png", "cancel.png"),
    "resetButton": highlightKind("hotreset.png", "cencelreset.png"),
    "powerOff": highlightKind("power/offclick.png", "power/poweroff.png"),
    "reboot": highlightKind("power/resetclick.png", "power/reset.png"),
    "factorySettings": highlightKind("power/defaultclick.png", "power/default.png"),
    // The scroll arrows by whether there is more to see in their direction (true).
    "upArrow": highlightKind("upuse.png", "up.png"),
    "downArrow": highlightKind("downuse.png", "down.png")
}

// The address of the icon of `kind` for `state` (the kind's other picture for a state it has
// none for); an empty address, with a warning, for a kind there is no table of.
function icon(kind, state) {
    var table = kinds[kind]
    if (table === undefined) {
        console.warn("No icons of the kind " + kind)
        return ""
    }
    for (var i = 0; i < table.states.length; ++i) {
        if (table.states[i][0] === state)
            return folder + table.states[i][1]
    }
    return folder + table.other
}
