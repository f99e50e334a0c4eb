pragma Singleton
import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "."

// Every size, colour, icon address and navigation constant the pages share, and the one page
// stack they all push onto (set by the main window once it is complete).
QtObject {
    id: uiStyle

    // ---- Shared objects and sizes
    property StackView stackView: null
    readonly property int width: 400
    readonly property int height: 240

    // The family every text asks for (start-up lets it resolve to the application font).
    readonly property string fontFamily: "Microsoft YaHei"
    // A text inside a button or a highlight keeps textInset pixels of air from its frame (inside a
    // button image's outline, buttonOutline wide) and shrinks down to smallestTextSize before it is
    // elided (FramedText).
    readonly property int textInset: 4
    readonly property int buttonOutline: 2
    readonly property int smallestTextSize: 12

    // ---- Navigation and page-type constants
    readonly property int naviEdgeTop: 0
    readonly property int naviEdgeBottom: 1
    readonly property int naviTypeNone: 0
    readonly property int naviTypeCancel: 1
    readonly property int naviTypeOk: 2
    readonly property int naviTypeSet: 3
    readonly property int naviRunNone: 0
    readonly property int naviRunPop: 1
    readonly property int naviRunPopAll: 2
    readonly property int naviRunPush: 3
    readonly property int naviRunCallback: 4
    readonly property int pageTypeNone: 0
    readonly property int pageTypeConfirm: 1
    readonly property int pageTypeMain: 2
    readonly property int pageTypeModeSet: 3
    readonly property int pageTypeLinkSet: 4
    readonly property int pageTypeSysSet: 5
    readonly property int pageTypeEthInfo: 6
    readonly property int pageTypeStatus: 7
    readonly property string strSettings: "Settings"
    readonly property string strOK: "OK"
    readonly property string strCancel: "Cancel"

    // ---- Colours (#aarrggbb where an alpha is given)
    readonly property color colorBackground: "black"
    readonly property color colorGreen: "#00ff00"
    readonly property color colorRed: "#ff0000"
    readonly property color colorBlue: "#00c3ff"
    readonly property color colorGray: "#19ffffff"
    readonly property color colorGray2: "#b3ffffff"
    readonly property color colorWhite: "#ffffff"
    readonly property color colorTransparent: "#00000000"
    // Constellation letters of the home screen and the track of the storage bar.
    readonly property color colorGalileo: "#e66bff"
    readonly property color colorQzss: "#00ffd2"
    readonly property color colorIrnss: "#ffb300"
    readonly property color colorSbas: "#ff6d93"
    readonly property color colorBarTrack: "#66ffffff"

    // ---- Icons
    property string urlSelect: "qrc:/res/icons/select.png"
    property string urlCancel: "qrc:/res/icons/cancel.png"
    readonly property string urlBlutoothOff: "qrc:/res/icons/statusbar/btclose.png"
    readonly property string urlBlutoothConnected: "qrc:/res/icons/statusbar/btconnected.png"
    readonly property string urlBlutoothUnConnected: "qrc:/res/icons/statusbar/btunconnected.png"
    readonly property string urlDataTransmit: "qrc:/res/icons/statusbar/datatran.png"
    readonly property string urlDataDownload: "qrc:/res/icons/statusbar/datadownload.png"
    readonly property string urlDataUpload: "qrc:/res/icons/statusbar/dataupload.png"
    readonly property string urlWIFIOff: "qrc:/res/icons/statusbar/wifi-close.png"
    readonly property string urlWIFIUnconnected: "qrc:/res/icons/statusbar/wifi-unconnected.png"
    readonly property string urlWIFIConnected: "qrc:/res/icons/statusbar/wifi-connected.png"
    readonly property string urlWIFIAP: "qrc:/res/icons/statusbar/wifi-ap.png"
    readonly property string urlArchive1: "qrc:/res/icons/statusbar/rec1.png"
    readonly property string urlArchive2: "qrc:/res/icons/statusbar/rec2.png"
    readonly property string urlArchiveOff: "qrc:/res/icons/statusbar/norec.png"
    readonly property string urlSigClosed: "qrc:/res/icons/statusbar/signalclose.png"
    readonly property string urlSig0: "qrc:/res/icons/statusbar/signal0.png"
    readonly property string urlSig1: "qrc:/res/icons/statusbar/signal1.png"
    readonly property string urlSig2: "qrc:/res/icons/statusbar/signal2.png"
    readonly property string urlSig3: "qrc:/res/icons/statusbar/signal3.png"
    readonly property string urlSig4: "qrc:/res/icons/statusbar/signal4.png"
    readonly property string urlSC_Open: "qrc:/res/icons/open.png"
    readonly property string urlSC_Close: "qrc:/res/icons/close.png"
    readonly property string urlSC_BATTERY_NORMAL: "qrc:/res/icons/workstatus/bat.png"
    readonly property string urlSC_BATTER_CHARGE: "qrc:/res/icons/workstatus/charge.png"
    readonly property string urlSC_BATTER_LOW: "qrc:/res/icons/workstatus/batterylow.png"
    readonly property string urlSC_TEMP_NORMAL: "qrc:/res/icons/workstatus/temp.png"
    readonly property string urlSC_TEMP_HIGH: "qrc:/res/icons/workstatus/hightemp.png"
    readonly property string urlSC_OEMTEMP_NORMAL: "qrc:/res/icons/workstatus/OEMtemp.png"
    readonly property string urlSC_OEMTEMP_HIGH: "qrc:/res/icons/workstatus/OEMhightemp.png"

    // ---- Self-check icons: one image per module in each of the four state folders
    readonly property string urlSC_OEM: "qrc:/res/icons/selfcheck/normal/OEM.png"
    readonly property string urlSC_OEM_S: "qrc:/res/icons/selfcheck/succee/OEM.png"
    readonly property string urlSC_OEM_F: "qrc:/res/icons/selfcheck/error/OEM.png"
    readonly property string urlSC_OEM_N: "qrc:/res/icons/selfcheck/none/OEM.png"
    readonly property string urlSC_4G: "qrc:/res/icons/selfcheck/normal/network.png"
    readonly property string urlSC_4G_S: "qrc:/res/icons/selfcheck/succee/network.png"
    readonly property string urlSC_4G_F: "qrc:/res/icons/selfcheck/error/network.png"
    readonly property string urlSC_4G_N: "qrc:/res/icons/selfcheck/none/network.png"
    readonly property string urlSC_UHF: "qrc:/res/icons/selfcheck/normal/uhf.png"
    readonly property string urlSC_UHF_S: "qrc:/res/icons/selfcheck/succee/uhf.png"
    readonly property string urlSC_UHF_F: "qrc:/res/icons/selfcheck/error/uhf.png"
    readonly property string urlSC_UHF_N: "qrc:/res/icons/selfcheck/none/uhf.png"
    readonly property string urlSC_WIFI: "qrc:/res/icons/selfcheck/normal/WIFI.png"
    readonly property string urlSC_WIFI_S: "qrc:/res/icons/selfcheck/succee/WIFI.png"
    readonly property string urlSC_WIFI_F: "qrc:/res/icons/selfcheck/error/WIFI.png"
    readonly property string urlSC_WIFI_N: "qrc:/res/icons/selfcheck/none/WIFI.png"
    readonly property string urlSC_BT: "qrc:/res/icons/selfcheck/normal/bt.png"
    readonly property string urlSC_BT_S: "qrc:/res/icons/selfcheck/succee/bt.png"
    readonly property string urlSC_BT_F: "qrc:/res/icons/selfcheck/error/bt.png"
    readonly property string urlSC_BT_N: "qrc:/res/icons/selfcheck/none/bt.png"
    readonly property string urlSC_SENSOR: "qrc:/res/icons/selfcheck/normal/sensor.png"
    readonly property string urlSC_SENSOR_S: "qrc:/res/icons/selfcheck/succee/sensor.png"
    readonly property string urlSC_SENSOR_F: "qrc:/res/icons/selfcheck/error/sensor.png"
    readonly property string urlSC_SENSOR_N: "qrc:/res/icons/selfcheck/none/sensor.png"
    readonly property string urlSC_EEPROM: "qrc:/res/icons/selfcheck/normal/EEPROM.png"
    readonly property string urlSC_EEPROM_S: "qrc:/res/icons/selfcheck/succee/EEPROM.png"
    readonly property string urlSC_EEPROM_F: "qrc:/res/icons/selfcheck/error/EEPROM.png"
    readonly property string urlSC_EEPROM_N: "qrc:/res/icons/selfcheck/none/EEPROM.png"

    // A satellite count as the panel shows it: two digits ("07", "12"). A count that cannot be
    // true (negative, or more than two digits from a hostile segment) shows bounded, "00" or "99".
    function countText(count) {
        var n = Math.min(99, Math.max(0, Math.floor(Number(count) || 0)))
        return n < 10 ? "0" + n : String(n)
    }

    // A battery charge in percent as the gauges show it: 0 to 100, whatever the segment holds.
    function chargePercent(charge) {
        return Math.min(100, Math.max(0, Math.floor(Number(charge) || 0)))
    }

    // A float32 field as text with the digits a float carries (six significant ones), so that a
    // stored 2335.7 shows as 2335.7 and not as the double it widens to (2335.7001953125).
    function floatText(value) {
        var n = Number(value)
        return isFinite(n) ? String(Number(n.toPrecision(6))) : String(n)
    }

    // True while `page` is the page the operator sees. A ring page (one with a `ring`) is in front
    // while the ring is the stack's current page and stands at the page's `ringIndex`; any other
    // page while it is itself the stack's current page (another page of the same objectName is
    // not it). The stack is the page's own `stackView`, else the window's (frontPageOf).
    function isInFront(page) {
        var front = uiStyle.frontPageOf(page)
        if (!front)
            return false
        if (page.ring)
            return front.objectName === "MainItemView" && page.ring.currentIndex === page.ringIndex
        return front === page
    }

    // True while the page in front is a progress page that `page` pushed (pushProgress): the
    // confirmation that made a request goes on answering keys from under it, and only then.
    function showsProgressOf(page) {
        var front = uiStyle.frontPageOf(page)
        return !!front && front.requestedBy === page
    }

    // The current page of the stack `page` lives in (its own `stackView`, else the window's); null
    // without a page, a stack or a current page.
    function frontPageOf(page) {
        if (!page)
            return null
        var stack = page.stackView ? page.stackView : uiStyle.stackView
        return stack && stack.currentItem ? stack.currentItem : null
    }

    // The one way a page leaves the stack: the key that closed it is used up first (no later
    // handler takes it for the page then in front, and neither its repeats nor a double press of it
    // reach that page: app.spendKey, which spends nothing when a timer pops), and the pop comes
    // last. When the stack is still busy (keys faster than the transitions) it ends everything at
    // once and drops the leaving page's QML context before pop() returns: the caller then runs
    // nothing of its own after this call (take what it still needs, such as `app`, beforehand).
    // With `item` the stack pops down to that page; `operation` (StackView.Immediate, ...)
    // overrides the transition.
    function popPage(stack, item, operation) {
        app.spendKey()
        if (device.keyPressIndex !== GNSS10.DeviceController.KEY_PRESS_NONE)
            device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
        if (!stack)
            return
        if (item && operation !== undefined)
            stack.pop(item, operation)
        else if (item)
            stack.pop(item)
        else if (operation !== undefined)
            stack.pop(operation)
        else
            stack.pop()
    }

    // The one way a page is pushed: the page at `url` goes onto `stack` with `properties` (the
    // `stackView` property is added when missing), and the key that led here is consumed so that
    // no later handler takes it for the new page. A page that cannot be created leaves the stack as
    // it was and says so in one warning with the URL and the reason. Returns the new page, or null.
    function pushPage(stack, url, properties) {
        device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
        var target = String(url)
        if (!stack) {
            console.warn("Cannot open the page " + target + ": there is no page stack")
            return null
        }
        // Loading the document first keeps a broken page off the stack: StackView would keep an
        // empty entry for it that can never be left. The loaded type is cached, so the push
        // below does not load it again.
        var component = Qt.createComponent(target)
        if (component.status !== Component.Ready) {
            var reason = component.status === Component.Error
                    ? component.errorString().trim().replace(/\n/g, "; ")
                    : "the document is not loaded yet"
            console.warn("Cannot open the page " + target + ": " + reason)
            component.destroy()
            return null
        }
        component.destroy()
        var map = {}
        if (properties) {
            for (var name in properties)
                map[name] = properties[name]
        }
        if (map.stackView === undefined)
            map.stackView = stack
        var depth = stack.depth
        var before = stack.currentItem
        var page = stack.push(target, map)
        if (!page || page === before || stack.currentItem !== page || stack.depth !== depth + 1) {
            // The document loaded but its page could not be made: take the empty entry off again.
            while (stack.depth > depth)
                stack.pop(StackView.Immediate)
            console.warn("Cannot open the page " + target + ": its page could not be created")
            return null
        }
        return page
    }

    // Shows the progress page of a request that the confirmation `dialog` made, with `message`.
    // The dialog stays under it and goes on answering keys while it is in front (showsProgressOf).
    // Returns the progress page, or null.
    function pushProgress(dialog, message) {
        return uiStyle.pushPage(dialog.stackView, "qrc:/src/pages/base/OperationInProgress.qml",
                                { "message": message, "requestedBy": dialog })
    }

    // Runs functor once, msec milliseconds from now, on a timer that belongs to `owner` (it dies
    // with the owner and destroys itself once it has fired); returns the timer. The pages'
    // singleShot functions are this one.
    function singleShot(owner, msec, functor) {
        var timer = uiStyle.singleShotTimer.createObject(owner, { "interval": msec })
        timer.triggered.connect(function() {
            functor()
            timer.destroy()
        })
        timer.start()
        return timer
    }

    readonly property Component singleShotTimer: Component {
        Timer {
            repeat: false
        }
    }

    // Returns false; kept for pages that need a no-op callback.
    function doNothing() {
        return false
    }
}
