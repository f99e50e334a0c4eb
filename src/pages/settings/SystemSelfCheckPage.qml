import QtQuick 2.9
import QtQuick.Controls 2.2
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The receiver's self-check: seven module icons, each with a mark under it. Two seconds after the
// page comes to the front it asks for a check; each module's icon then turns to passed, failed or
// not available as the receiver reports it. Esc closes the page.
BasePage {
    id: selfCheckPage

    property GNSS10.SystemSelfCheckCallback callback: GNSS10.SystemSelfCheckCallback {}
    // Time from coming to the front to the check request, in milliseconds.
    property int startDelay: 2000
    // The modules in their places: row 1 GNSS board, radio, cellular, Wi-Fi; row 2 Bluetooth,
    // sensor, EEPROM. `state` names the module's state property of the callback.
    readonly property var modules: [
        { "name": "oem", "state": "oemState", "row": 0, "column": 0 },
        { "name": "uhf", "state": "uhfState", "row": 0, "column": 1 },
        { "name": "r4g", "state": "r4gState", "row": 0, "column": 2 },
        { "name": "wifi", "state": "wifiState", "row": 0, "column": 3 },
        { "name": "bt", "state": "btState", "row": 1, "column": 0 },
        { "name": "sensor", "state": "sensorState", "row": 1, "column": 1 },
        { "name": "eeprom", "state": "eepromState", "row": 1, "column": 2 }
    ]

    // Runs functor once, msec milliseconds from now, on a timer of this page; returns the timer.
    function singleShot(msec, functor) {
        return Navigation.singleShot(selfCheckPage, msec, functor)
    }

    // The state rule of one module: passed and failed change the icon and drop the mark, not
    // available changes the icon and the mark (a dropped mark stays dropped), checking changes
    // nothing.
    function showState(index) {
        var module = selfCheckPage.modules[index]
        var place = moduleRepeater.itemAt(index)
        var state = selfCheckPage.callback[module.state]
        switch (state) {
        case GNSS10.SystemSelfCheckCallback.S_OK:
        case GNSS10.SystemSelfCheckCallback.S_FAIL:
            place.icon = StatusIcons.icon("selfCheck." + module.name, state)
            place.markVisible = false
            break
        case GNSS10.SystemSelfCheckCallback.S_NONE:
            place.icon = StatusIcons.icon("selfCheck." + module.name, state)
            place.mark = StatusIcons.icon("selfCheckMark", state)
            break
        default:
            break
        }
    }

    objectName: "SystemSelfCheck"
    width: UIStyle.width
    height: UIStyle.height

    // On the push and again whenever the page comes back to the front: a running check goes on,
    // a finished one starts anew.
    StackView.onActivated: selfCheckPage.singleShot(selfCheckPage.startDelay, function() {
        selfCheckPage.callback.onCallback()
    })

    Connections {
        target: selfCheckPage.callback

        function onOemStateChanged() { selfCheckPage.showState(0) }
        function onUhfStateChanged() { selfCheckPage.showState(1) }
        function onR4gStateChanged() { selfCheckPage.showState(2) }
        function onWifiStateChanged() { selfCheckPage.showState(3) }
        function onBtStateChanged() { selfCheckPage.showState(4) }
        function onSensorStateChanged() { selfCheckPage.showState(5) }
        function onEepromStateChanged() { selfCheckPage.showState(6) }
    }

    PageKeys {
        page: selfCheckPage

        onKeyPressed: {
            if (key === GNSS10.DeviceController.KEY_PRESS_ESC) {
                Navigation.popPage(selfCheckPage.stackView)
            }
        }
    }

    Repeater {
        id: moduleRepeater

        model: selfCheckPage.modules.length

        // One module: its icon at its natural size with the mark under it, touching its bottom.
        // A row-2 icon stands 34 below the bottom of the row-1 icon above it.
        Item {
            id: place

            property string icon: StatusIcons.icon("selfCheck." + selfCheckPage.modules[index].name,
                                                  GNSS10.SystemSelfCheckCallback.S_CHECKING)
            property string mark: StatusIcons.icon("selfCheckMark", GNSS10.SystemSelfCheckCallback.S_CHECKING)
            property bool markVisible: true

            x: 30 + selfCheckPage.modules[index].column * (moduleIcon.width + 20)
            y: 30 + selfCheckPage.modules[index].row * (moduleIcon.height + 34)
            width: moduleIcon.width
            height: moduleIcon.height

            Image {
                id: moduleIcon

                objectName: "selfCheckIcon_" + selfCheckPage.modules[index].name
                source: place.icon
            }

            Image {
                objectName: "selfCheckMark_" + selfCheckPage.modules[index].name
                anchors.top: moduleIcon.bottom
                anchors.horizontalCenter: moduleIcon.horizontalCenter
                source: place.mark
                visible: place.markVisible
            }
        }
    }
}
