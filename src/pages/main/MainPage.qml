import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../base"
import "../../style"
import "../../style/Formats.js" as Formats
import "../../style/StatusIcons.js" as StatusIcons

// The home screen: time, connectivity and battery in the status bar; satellites used and
// tracked; the solution with the data arrow; the satellites used per constellation; the work mode
// and the data link. Everything follows the page's own status model.
BasePage {
    id: mainPage

    // One-second beats counted for the constellation rows, and the row the beat has in view; both
    // are kept while the screen is hidden, the rows themselves change only while it is shown.
    property int l_time: 0
    property bool firstRowInView: true
    // False on a single-BDS receiver, which shows only the BDS count (read once).
    property bool bdsVisible: true
    property alias statusCheck: statusCheck
    // The data link the text shows: a beacon link leaves the previous one on screen.
    property int shownDataLink: GNSS10.MainPageStatusCheck.DT_MOBILE_NET

    // The work mode and data link the texts show, so that the handlers, which run on every check,
    // rewrite them only for a new value (or, with force, in a new language).
    property int textWorkMode: -1
    property int textDataLink: -1
    property int textSolution: -1
    // The same for the two icons the model signals on (nearly) every check.
    property int iconDataArrow: GNSS10.MainPageStatusCheck.DTS_OFF
    property int iconArchive: GNSS10.MainPageStatusCheck.ACV_OFF

    function showDataArrow() {
        if (statusCheck.dtsStatus === mainPage.iconDataArrow)
            return
        mainPage.iconDataArrow = statusCheck.dtsStatus
        dataArrow.source = StatusIcons.icon("dataArrow", statusCheck.dtsStatus)
    }

    function showArchive() {
        if (statusCheck.acvStatus === mainPage.iconArchive)
            return
        mainPage.iconArchive = statusCheck.acvStatus
        archiveIcon.source = StatusIcons.icon("archive", statusCheck.acvStatus)
    }

    function showWorkMode(force) {
        if (!force && statusCheck.wmStatus === mainPage.textWorkMode)
            return
        mainPage.textWorkMode = statusCheck.wmStatus
        switch (statusCheck.wmStatus) {
        case GNSS10.MainPageStatusCheck.WM_BASE:
            workModeText.text = qsTr("基准站")
            dataLinkText.visible = true
            break
        case GNSS10.MainPageStatusCheck.WM_ROVER:
            workModeText.text = qsTr("移动站")
            dataLinkText.visible = true
            break
        case GNSS10.MainPageStatusCheck.WM_STATIC:
            workModeText.text = qsTr("静态模式")
            dataLinkText.visible = false
            break
        }
    }

    function showDataLink(force) {
        if (!force && mainPage.shownDataLink === mainPage.textDataLink)
            return
        mainPage.textDataLink = mainPage.shownDataLink
        switch (mainPage.shownDataLink) {
        case GNSS10.MainPageStatusCheck.DT_NO:
            dataLinkText.text = qsTr("无数据链")
            break
        case GNSS10.MainPageStatusCheck.DT_BLUETOOTH:
            dataLinkText.text = qsTr("手簿网络")
            break
        case GNSS10.MainPageStatusCheck.DT_CSD:
            dataLinkText.text = qsTr("CSD")
            break
        case GNSS10.MainPageStatusCheck.DT_ETHERNET:
            dataLinkText.text = qsTr("ETHERNET")
            break
        case GNSS10.MainPageStatusCheck.DT_MOBILE_NET:
            dataLinkText.text = qsTr("移动网络")
            break
        case GNSS10.MainPageStatusCheck.DT_PLUGIN:
            dataLinkText.text = qsTr("外置电台")
            break
        case GNSS10.MainPageStatusCheck.DT_RADIO:
            dataLinkText.text = qsTr("内置电台")
            break
        case GNSS10.MainPageStatusCheck.DT_RTX:
            dataLinkText.text = qsTr("RTX")
            break
        case GNSS10.MainPageStatusCheck.DT_TW_TRANSMIT:
            dataLinkText.text = qsTr("智能双发")
            break
        case GNSS10.MainPageStatusCheck.DT_WIFI:
            dataLinkText.text = qsTr("无线网络")
            break
        }
    }

    function showSolution(force) {
        if (!force && statusCheck.stStatus === mainPage.textSolution)
            return
        mainPage.textSolution = statusCheck.stStatus
        var text = qsTr("无效解")
        var good = false
        var ppp = false
        switch (statusCheck.stStatus) {
        case GNSS10.MainPageStatusCheck.ST_BASE:
            text = qsTr("基站　")
            break
        case GNSS10.MainPageStatusCheck.ST_DIFF:
            text = qsTr("差分解")
            break
        case GNSS10.MainPageStatusCheck.ST_FIX:
            text = qsTr("固定解")
            good = true
            break
        case GNSS10.MainPageStatusCheck.ST_FLOAT:
            text = qsTr("浮点解")
            break
        case GNSS10.MainPageStatusCheck.ST_SINGLE:
            text = qsTr("单点解")
            break
        case GNSS10.MainPageStatusCheck.ST_PPP:
            text = qsTr("收敛解")
            good = true
            ppp = true
            break
        case GNSS10.MainPageStatusCheck.ST_PPP_CONV:
            text = qsTr("收敛中")
            ppp = true
            break
        }
        solutionText.text = text
        solutionText.color = good ? UIStyle.colorGreen : UIStyle.colorRed
        pppLabel.visible = ppp
        pppLabel.color = solutionText.color
    }

    // About once a second: the first row for 10 beats, then the second row for 3, alternating.
    function beatConstellationRows() {
        mainPage.l_time += 1
        if (mainPage.l_time === 3) {
            mainPage.firstRowInView = true
        } else if (mainPage.l_time === 10) {
            mainPage.firstRowInView = false
            mainPage.l_time = 0
        } else if (mainPage.l_time > 10) {
            mainPage.l_time = 0
        }
        // A hidden row that changes still asks for a frame, which would then paint nothing.
        if (mainPage.shown)
            mainPage.showConstellationRows()
    }

    function showConstellationRows() {
        firstConstellationRow.visible = mainPage.firstRowInView
        secondConstellationRow.visible = !mainPage.firstRowInView
    }

    function showBattery(capacity, powerSource) {
        batteryView.batteryCapacity = Formats.chargePercent(capacity)
        batteryView.hasExtPower = powerSource !== 48
    }

    // The model notifies the power source and the charge through one signal, the first time with
    // the old charge: both are read once the check is over.
    function showBatteryFromModel() {
        mainPage.showBattery(statusCheck.bttValue, statusCheck.powerSource)
    }

    objectName: "home"
    width: UIStyle.width
    height: UIStyle.height

    Component.onCompleted: {
        mainPage.bdsVisible = !device.getSingleBDS()
        mainPage.showBattery(device.getElectricQuantity(), device.getPowerSource())
    }

    // Everything the screen shows follows from the model's latest values, except the beat of the
    // constellation rows and the data link a beacon link leaves on screen: those two follow the
    // model all the time, the rest only while the screen is shown. Out of view the model runs only
    // the checks those two need (time, work mode and data link) and the power-off request, which
    // this page, alive as long as the window, watches for every page; shown again, it checks the
    // rest at once and the screen is brought up to date from it.
    function showAll() {
        bluetoothIcon.source = StatusIcons.icon("bluetooth", statusCheck.btStatus)
        if (mainPage.checked)
            timeText.text = statusCheck.timeString
        usbDiskIcon.visible = statusCheck.uDiskStatus === GNSS10.MainPageStatusCheck.UDISK_ON
        mainPage.showSatellitesUsed()
        trackedCountText.text = Formats.countText(statusCheck.svNum)
        wifiIcon.source = StatusIcons.icon("wifi", statusCheck.wfStatus)
        mainPage.showWorkMode(false)
        mainPage.showArchive()
        cellularIcon.source = StatusIcons.icon("cellular", statusCheck.gprsStatus)
        mainPage.showDataLink(false)
        mainPage.showDataArrow()
        mainPage.showSolution(false)
        if (mainPage.checked)
            mainPage.showBatteryFromModel()
        mainPage.showConstellationRows()
    }

    function showSatellitesUsed() {
        usedCountText.text = Formats.countText(statusCheck.svNumInUse)
        gpsCount.count = statusCheck.svGPSNum
        glonassCount.count = statusCheck.svGLONum
        bdsCount.count = statusCheck.svBDSNum
        galileoCount.count = statusCheck.svGALNum
        bdsCount2.count = statusCheck.svBDSNum
        qzssCount.count = statusCheck.svQZSSNum
        sbasCount.count = statusCheck.svSBASNum
        irnssCount.count = statusCheck.svIRNSSNum
    }

    // True once the model has run its first check (its time and battery values are the device's).
    property bool checked: false

    GNSS10.MainPageStatusCheck {
        id: statusCheck

        interval: 250
        active: mainPage.shown
        hiddenChecks: GNSS10.MainPageStatusCheck.HC_TIME | GNSS10.MainPageStatusCheck.HC_WORKMODE
                      | GNSS10.MainPageStatusCheck.HC_POWER_REQUEST
        // This page shows the data arrow: its model alone clears the receiver's data flag.
        showsDataArrow: true

        onActiveChanged: {
            if (statusCheck.active)
                mainPage.showAll()
        }

        onTimeStringChanged: {
            mainPage.checked = true
            if (mainPage.shown)
                timeText.text = statusCheck.timeString
            if (!device.getSingleBDS())
                mainPage.beatConstellationRows()
        }
        onDtStatusChanged: {
            if (statusCheck.dtStatus !== GNSS10.MainPageStatusCheck.DT_BEACON) {
                mainPage.shownDataLink = statusCheck.dtStatus
                if (mainPage.shown)
                    mainPage.showDataLink(false)
            }
        }
    }

    Connections {
        target: statusCheck
        enabled: mainPage.shown

        function onBtStatusChanged() {
            bluetoothIcon.source = StatusIcons.icon("bluetooth", statusCheck.btStatus)
        }
        function onUdiskStatusChanged() {
            usbDiskIcon.visible = statusCheck.uDiskStatus === GNSS10.MainPageStatusCheck.UDISK_ON
        }
        function onSvUStatusChanged() {
            mainPage.showSatellitesUsed()
        }
        function onSvStatusChanged() {
            trackedCountText.text = Formats.countText(statusCheck.svNum)
        }
        function onWfStatusChanged() {
            wifiIcon.source = StatusIcons.icon("wifi", statusCheck.wfStatus)
        }
        function onWmStatusChanged() {
            mainPage.showWorkMode(false)
        }
        function onAcvStatusChanged() {
            mainPage.showArchive()
        }
        function onGprsStatusChanged() {
            cellularIcon.source = StatusIcons.icon("cellular", statusCheck.gprsStatus)
        }
        function onDtsStatusChanged() {
            mainPage.showDataArrow()
        }
        function onStStatusChanged() {
            mainPage.showSolution(false)
        }
        function onBttValueChanged() {
            Qt.callLater(mainPage.showBatteryFromModel)
        }
    }

    // Texts that handlers set are written again in the new language at once.
    Connections {
        target: app

        function onLanguageTypeChanged() {
            mainPage.showWorkMode(true)
            mainPage.showDataLink(true)
            mainPage.showSolution(true)
        }
    }

    Rectangle {
        id: statusBar

        width: parent.width
        height: 48
        color: UIStyle.colorGray

        Text {
            id: timeText

            objectName: "timeText"
            x: 8
            y: 14
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: "00 : 00 : 00"
        }

        BatteryView {
            id: batteryView

            objectName: "batteryView"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }

        Image {
            id: cellularIcon

            objectName: "cellularIcon"
            anchors.right: batteryView.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            source: StatusIcons.icon("cellular", GNSS10.MainPageStatusCheck.GPRS_SIG_NO)
        }

        Image {
            id: archiveIcon

            objectName: "archiveIcon"
            anchors.right: cellularIcon.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            source: StatusIcons.icon("archive", GNSS10.MainPageStatusCheck.ACV_OFF)
        }

        Image {
            id: bluetoothIcon

            objectName: "bluetoothIcon"
            anchors.right: archiveIcon.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            source: StatusIcons.icon("bluetooth", GNSS10.MainPageStatusCheck.BT_UNCONNECTED)
        }

        Image {
            id: wifiIcon

            objectName: "wifiIcon"
            anchors.right: bluetoothIcon.left
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            source: StatusIcons.icon("wifi", GNSS10.MainPageStatusCheck.WF_AP)
        }

        Image {
            id: usbDiskIcon

            objectName: "usbDiskIcon"
            anchors.right: wifiIcon.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            source: StatusIcons.icon("usbDisk", GNSS10.MainPageStatusCheck.UDISK_ON)
        }
    }

    Rectangle {
        id: satellitePanel

        x: 10
        y: statusBar.height + 10
        width: 210
        height: 114
        radius: 6
        color: UIStyle.colorGray

        Text {
            id: usedCountText

            objectName: "usedCountText"
            x: 34
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 54
            color: UIStyle.colorGreen
            text: "00"
        }

        Text {
            id: countSlash

            anchors.left: usedCountText.right
            anchors.leftMargin: 10
            anchors.baseline: usedCountText.baseline
            font.pixelSize: 30
            color: UIStyle.colorGray2
            text: "/"
        }

        Text {
            id: trackedCountText

            objectName: "trackedCountText"
            anchors.left: countSlash.right
            anchors.leftMargin: 10
            anchors.baseline: usedCountText.baseline
            font.pixelSize: 34
            font.letterSpacing: 3
            color: UIStyle.colorGray2
            text: "00"
        }
    }

    Rectangle {
        id: solutionPanel

        anchors.left: satellitePanel.right
        anchors.leftMargin: 10
        anchors.top: satellitePanel.top
        width: 160
        height: 114
        radius: 6
        color: UIStyle.colorGray

        Text {
            id: pppLabel

            objectName: "pppLabel"
            anchors.bottom: solutionText.top
            anchors.horizontalCenter: solutionText.horizontalCenter
            width: 84
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
            visible: false
            color: UIStyle.colorGreen
            text: qsTr("北斗PPP")
        }

        Text {
            id: solutionText

            objectName: "solutionText"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -2
            font.pixelSize: 28
            color: UIStyle.colorRed
            text: qsTr("无效解")
        }

        Image {
            id: dataArrow

            objectName: "dataArrow"
            anchors.left: solutionText.right
            anchors.leftMargin: 10
            anchors.verticalCenter: solutionText.verticalCenter
            source: StatusIcons.icon("dataArrow", GNSS10.MainPageStatusCheck.DTS_OFF)
        }
    }

    Rectangle {
        id: bottomPanel

        x: 10
        anchors.top: satellitePanel.bottom
        anchors.topMargin: 10
        width: 380
        height: 48
        radius: 6
        color: UIStyle.colorGray

        Row {
            id: firstConstellationRow

            objectName: "firstConstellationRow"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14

            ConstellationCount {
                id: bdsCount

                objectName: "bdsCount"
                letter: "C"
                letterColor: UIStyle.colorRed
            }

            ConstellationCount {
                id: gpsCount

                objectName: "gpsCount"
                visible: mainPage.bdsVisible
                letter: "G"
                letterColor: UIStyle.colorGreen
            }

            ConstellationCount {
                id: glonassCount

                objectName: "glonassCount"
                visible: mainPage.bdsVisible
                letter: "R"
                letterColor: UIStyle.colorBlue
            }

            ConstellationCount {
                id: galileoCount

                objectName: "galileoCount"
                visible: mainPage.bdsVisible
                letter: "E"
                letterColor: UIStyle.colorGalileo
            }
        }

        Row {
            id: secondConstellationRow

            objectName: "secondConstellationRow"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            visible: false

            ConstellationCount {
                id: bdsCount2

                objectName: "bdsCount2"
                letter: "C"
                letterColor: UIStyle.colorRed
            }

            ConstellationCount {
                id: qzssCount

                objectName: "qzssCount"
                letter: "Q"
                letterColor: UIStyle.colorQzss
            }

            ConstellationCount {
                id: irnssCount

                objectName: "irnssCount"
                letter: "I"
                letterColor: UIStyle.colorIrnss
            }

            ConstellationCount {
                id: sbasCount

                objectName: "sbasCount"
                letter: "S"
                letterColor: UIStyle.colorSbas
            }
        }

        Rectangle {
            id: bottomSeparator

            x: 210
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: parent.height - 16
            opacity: 0.2
            color: UIStyle.colorWhite
        }

        Text {
            id: workModeText

            objectName: "workModeText"
            anchors.left: bottomSeparator.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: qsTr("基准站")
        }

        Text {
            id: dataLinkText

            objectName: "dataLinkText"
            anchors.left: workModeText.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            font.letterSpacing: 1
            color: UIStyle.colorWhite
            text: qsTr("移动网络")
        }
    }
}
