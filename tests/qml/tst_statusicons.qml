import QtQuick 2.9
import QtTest 1.2
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "qrc:/src/style/StatusIcons.js" as StatusIcons

// The one table from a state to the icon that shows it.
TestCase {
    id: testCase

    name: "StatusIcons"

    readonly property string icons: "qrc:/res/icons/"

    // The picture of each state, and of the states a kind has none for.
    function test_icon_data() {
        var Home = GNSS10.MainPageStatusCheck
        var Check = GNSS10.SystemSelfCheckCallback
        return [
            { tag: "Bluetooth off", kind: "bluetooth", state: Home.BT_OFF, file: "statusbar/btclose.png" },
            { tag: "Bluetooth connected", kind: "bluetooth", state: Home.BT_CONNECTED, file: "statusbar/btconnected.png" },
            { tag: "Bluetooth not connected", kind: "bluetooth", state: Home.BT_UNCONNECTED, file: "statusbar/btunconnected.png" },
            { tag: "Bluetooth, unknown state", kind: "bluetooth", state: 99, file: "statusbar/btunconnected.png" },
            { tag: "Wi-Fi off", kind: "wifi", state: Home.WF_OFF, file: "statusbar/wifi-close.png" },
            { tag: "Wi-Fi not connected", kind: "wifi", state: Home.WF_UNCONNECTED, file: "statusbar/wifi-unconnected.png" },
            { tag: "Wi-Fi access point", kind: "wifi", state: Home.WF_AP, file: "statusbar/wifi-ap.png" },
            { tag: "Wi-Fi connected", kind: "wifi", state: Home.WF_COONECTED, file: "statusbar/wifi-connected.png" },
            { tag: "Wi-Fi with a signal level", kind: "wifi", state: Home.WF_SIG_2, file: "statusbar/wifi-connected.png" },
            { tag: "archive 1", kind: "archive", state: Home.ACV_ON1, file: "statusbar/rec1.png" },
            { tag: "archive 2", kind: "archive", state: Home.ACV_ON2, file: "statusbar/rec2.png" },
            { tag: "archive off", kind: "archive", state: Home.ACV_OFF, file: "statusbar/norec.png" },
            { tag: "cellular disabled", kind: "cellular", state: Home.GPRS_DISABLED, file: "statusbar/signalclose.png" },
            { tag: "cellular, no signal", kind: "cellular", state: Home.GPRS_SIG_NO, file: "statusbar/signal0.png" },
            { tag: "cellular 1", kind: "cellular", state: Home.GPRS_SIG_1, file: "statusbar/signal1.png" },
            { tag: "cellular 2", kind: "cellular", state: Home.GPRS_SIG_2, file: "statusbar/signal2.png" },
            { tag: "cellular 3", kind: "cellular", state: Home.GPRS_SIG_3, file: "statusbar/signal3.png" },
            { tag: "cellular 4", kind: "cellular", state: Home.GPRS_SIG_4, file: "statusbar/signal4.png" },
            { tag: "cellular 5 shows 4", kind: "cellular", state: Home.GPRS_SIG_5, file: "statusbar/signal4.png" },
            { tag: "data arrow down", kind: "dataArrow", state: Home.DTS_DOWN, file: "statusbar/datadownload.png" },
            { tag: "data arrow up", kind: "dataArrow", state: Home.DTS_UP, file: "statusbar/dataupload.png" },
            { tag: "data arrow off", kind: "dataArrow", state: Home.DTS_OFF, file: "statusbar/datatran.png" },
            { tag: "USB disk", kind: "usbDisk", state: Home.UDISK_ON, file: "statusbar/USB.png" },
            { tag: "battery outline charging", kind: "batteryOutline", state: "charging", file: "statusbar/batcharge.png" },
            { tag: "battery outline empty", kind: "batteryOutline", state: "empty", file: "statusbar/batterylow.png" },
            { tag: "battery outline", kind: "batteryOutline", state: "normal", file: "statusbar/battery.png" },
            { tag: "battery charging", kind: "battery", state: "charging", file: "workstatus/charge.png" },
            { tag: "battery low", kind: "battery", state: "low", file: "workstatus/batterylow.png" },
            { tag: "battery", kind: "battery", state: "normal", file: "workstatus/bat.png" },
            { tag: "main temperature high", kind: "mainTemperature", state: "high", file: "workstatus/hightemp.png" },
            { tag: "main temperature", kind: "mainTemperature", state: "normal", file: "workstatus/temp.png" },
            { tag: "GNSS board temperature high", kind: "oemTemperature", state: "high", file: "workstatus/OEMhightemp.png" },
            { tag: "GNSS board temperature", kind: "oemTemperature", state: "normal", file: "workstatus/OEMtemp.png" },
            { tag: "switch on", kind: "switch", state: true, file: "open.png" },
            { tag: "switch off", kind: "switch", state: false, file: "close.png" },
            { tag: "GNSS board checking", kind: "selfCheck.oem", state: Check.S_CHECKING, file: "selfcheck/normal/OEM.png" },
            { tag: "GNSS board passed", kind: "selfCheck.oem", state: Check.S_OK, file: "selfcheck/succee/OEM.png" },
            { tag: "GNSS board failed", kind: "selfCheck.oem", state: Check.S_FAIL, file: "selfcheck/error/OEM.png" },
            { tag: "GNSS board not available", kind: "selfCheck.oem", state: Check.S_NONE, file: "selfcheck/none/OEM.png" },
            { tag: "radio passed", kind: "selfCheck.uhf", state: Check.S_OK, file: "selfcheck/succee/uhf.png" },
            { tag: "cellular failed", kind: "selfCheck.r4g", state: Check.S_FAIL, file: "selfcheck/error/network.png" },
            { tag: "Wi-Fi not available", kind: "selfCheck.wifi", state: Check.S_NONE, file: "selfcheck/none/WIFI.png" },
            { tag: "Bluetooth checking", kind: "selfCheck.bt", state: Check.S_CHECKING, file: "selfcheck/normal/bt.png" },
            { tag: "sensor passed", kind: "selfCheck.sensor", state: Check.S_OK, file: "selfcheck/succee/sensor.png" },
            { tag: "EEPROM failed", kind: "selfCheck.eeprom", state: Check.S_FAIL, file: "selfcheck/error/EEPROM.png" },
            { tag: "mark not available", kind: "selfCheckMark", state: Check.S_NONE, file: "selfcheck/none/NA.png" },
            { tag: "mark checking", kind: "selfCheckMark", state: Check.S_CHECKING, file: "selfcheck/normal/cheching.png" },
            { tag: "choice highlighted", kind: "choiceButton", state: true, file: "select.png" },
            { tag: "choice", kind: "choiceButton", state: false, file: "cancel.png" },
            { tag: "reset highlighted", kind: "resetButton", state: true, file: "hotreset.png" },
            { tag: "reset", kind: "resetButton", state: false, file: "cencelreset.png" },
            { tag: "power off highlighted", kind: "powerOff", state: true, file: "power/offclick.png" },
            { tag: "power off", kind: "powerOff", state: false, file: "power/poweroff.png" },
            { tag: "reboot highlighted", kind: "reboot", state: true, file: "power/resetclick.png" },
            { tag: "reboot", kind: "reboot", state: false, file: "power/reset.png" },
            { tag: "factory settings highlighted", kind: "factorySettings", state: true, file: "power/defaultclick.png" },
            { tag: "factory settings", kind: "factorySettings", state: false, file: "power/default.png" },
            { tag: "more above", kind: "upArrow", state: true, file: "upuse.png" },
            { tag: "nothing above", kind: "upArrow", state: false, file: "up.png" },
            { tag: "more below", kind: "downArrow", state: true, file: "downuse.png" },
            { tag: "nothing below", kind: "downArrow", state: false, file: "down.png" }
        ]
    }

    function test_icon(row) {
        compare(StatusIcons.icon(row.kind, row.state), testCase.icons + row.file)
    }

    // A state is matched as it is: a text or a number that only looks like one is another state.
    function test_stateMatchedExactly_data() {
        return [
            { tag: "the text of a state number", kind: "bluetooth", state: "0", file: "statusbar/btunconnected.png" },
            { tag: "a number for true", kind: "switch", state: 1, file: "close.png" },
            { tag: "no state", kind: "switch", state: undefined, file: "close.png" },
            { tag: "another case", kind: "battery", state: "Charging", file: "workstatus/bat.png" }
        ]
    }

    function test_stateMatchedExactly(row) {
        compare(StatusIcons.icon(row.kind, row.state), testCase.icons + row.file)
    }

    function test_unknownKind() {
        ignoreWarning("No icons of the kind bluetooh")
        compare(StatusIcons.icon("bluetooh", GNSS10.MainPageStatusCheck.BT_OFF), "")
    }

    // Every picture the table names is in the resource bundle and loads.
    function test_everyIconLoads_data() {
        var rows = []
        for (var kind in StatusIcons.kinds) {
            var table = StatusIcons.kinds[kind]
            for (var i = 0; i < table.states.length; ++i)
                rows.push({ tag: kind + " " + table.states[i][0], file: table.states[i][1] })
            rows.push({ tag: kind + " other", file: table.other })
        }
        return rows
    }

    function test_everyIconLoads(row) {
        var image = imageComponent.createObject(testCase, { "source": testCase.icons + row.file })
        verify(image !== null)
        tryCompare(image, "status", Image.Ready)
        verify(image.implicitWidth > 0 && image.implicitHeight > 0, row.file + " has a size")
        image.destroy()
    }

    Component {
        id: imageComponent

        Image {}
    }
}
