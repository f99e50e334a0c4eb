import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"
import "../../style/Formats.js" as Formats
import "../../style/StatusIcons.js" as StatusIcons
import "HomeScreen.js" as HomeScreen

// The home screen: time, connectivity and battery in the status bar; satellites used and
// tracked; the solution with the data arrow; the satellites used per constellation; the work mode
// and the data link. Everything follows the page's own status model; what it shows for each state
// is HomeScreen.js's and StatusIcons.js's.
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
    // True once the model has run its first check (its time and battery values are the device's).
    property bool checked: false

    function showDataArrow() {
        if (statusCheck.dtsStatus === mainPage.iconDataArrow)
            return
        mainPage.iconDataArrow = statusCheck.dtsStatus
        solutionPanel.dataArrowIcon = StatusIcons.icon("dataArrow", statusCheck.dtsStatus)
    }

    function showArchive() {
        if (statusCheck.acvStatus === mainPage.iconArchive)
            return
        mainPage.iconArchive = statusCheck.acvStatus
        statusBar.archiveIcon = StatusIcons.icon("archive", statusCheck.acvStatus)
    }

    function showWorkMode(force) {
        if (!force && statusCheck.wmStatus === mainPage.textWorkMode)
            return
        mainPage.textWorkMode = statusCheck.wmStatus
        var mode = HomeScreen.workMode(statusCheck.wmStatus)
        if (mode) {
            bottomPanel.workMode = mode.text
            bottomPanel.dataLinkShown = mode.showsDataLink
        }
    }

    function showDataLink(force) {
        if (!force && mainPage.shownDataLink === mainPage.textDataLink)
            return
        mainPage.textDataLink = mainPage.shownDataLink
        var text = HomeScreen.dataLinkText(mainPage.shownDataLink)
        if (text !== null)
            bottomPanel.dataLink = text
    }

    function showSolution(force) {
        if (!force && statusCheck.stStatus === mainPage.textSolution)
            return
        mainPage.textSolution = statusCheck.stStatus
        var solution = HomeScreen.solution(statusCheck.stStatus)
        solutionPanel.solution = solution.text
        solutionPanel.solutionColor = solution.good ? UIStyle.colorGreen : UIStyle.colorRed
        solutionPanel.pppShown = solution.ppp
        solutionPanel.pppColor = solutionPanel.solutionColor
    }

    // About once a second (HomeScreen.beat).
    function beatConstellationRows() {
        var next = HomeScreen.beat(mainPage.l_time, mainPage.firstRowInView)
        mainPage.l_time = next.beats
        mainPage.firstRowInView = next.firstRowInView
        // A hidden row that changes still asks for a frame, which would then paint nothing.
        if (mainPage.shown)
            mainPage.showConstellationRows()
    }

    function showConstellationRows() {
        bottomPanel.firstRowShown = mainPage.firstRowInView
        bottomPanel.secondRowShown = !mainPage.firstRowInView
    }

    function showBattery(capacity, powerSource) {
        statusBar.batteryCapacity = Formats.chargePercent(capacity)
        statusBar.hasExtPower = HomeScreen.onExternalPower(powerSource)
    }

    // The model notifies the power source and the charge through one signal, the first time with
    // the old charge: both are read once the check is over.
    function showBatteryFromModel() {
        mainPage.showBattery(statusCheck.bttValue, statusCheck.powerSource)
    }

    function showSatellitesUsed() {
        satellitePanel.usedCount = Formats.countText(statusCheck.svNumInUse)
        bottomPanel.gps = statusCheck.svGPSNum
        bottomPanel.glonass = statusCheck.svGLONum
        bottomPanel.bds = statusCheck.svBDSNum
        bottomPanel.galileo = statusCheck.svGALNum
        bottomPanel.qzss = statusCheck.svQZSSNum
        bottomPanel.sbas = statusCheck.svSBASNum
        bottomPanel.irnss = statusCheck.svIRNSSNum
    }

    // Everything the screen shows follows from the model's latest values, except the beat of the
    // constellation rows and the data link a beacon link leaves on screen: those two follow the
    // model all the time, the rest only while the screen is shown. Out of view the model runs only
    // the checks those two need (time, work mode and data link) and the power-off request, which
    // this page, alive as long as the window, watches for every page; shown again, it checks the
    // rest at once and the screen is brought up to date from it.
    function showAll() {
        statusBar.bluetoothIcon = StatusIcons.icon("bluetooth", statusCheck.btStatus)
        if (mainPage.checked)
            statusBar.time = statusCheck.timeString
        statusBar.usbDiskShown = HomeScreen.usbDiskShown(statusCheck.uDiskStatus)
        mainPage.showSatellitesUsed()
        satellitePanel.trackedCount = Formats.countText(statusCheck.svNum)
        statusBar.wifiIcon = StatusIcons.icon("wifi", statusCheck.wfStatus)
        mainPage.showWorkMode(false)
        mainPage.showArchive()
        statusBar.cellularIcon = StatusIcons.icon("cellular", statusCheck.gprsStatus)
        mainPage.showDataLink(false)
        mainPage.showDataArrow()
        mainPage.showSolution(false)
        if (mainPage.checked)
            mainPage.showBatteryFromModel()
        mainPage.showConstellationRows()
    }

    objectName: "home"
    width: UIStyle.width
    height: UIStyle.height

    Component.onCompleted: {
        mainPage.bdsVisible = !device.getSingleBDS()
        mainPage.showBattery(device.getElectricQuantity(), device.getPowerSource())
    }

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
                statusBar.time = statusCheck.timeString
            if (!device.getSingleBDS())
                mainPage.beatConstellationRows()
        }
        onDtStatusChanged: {
            mainPage.shownDataLink = HomeScreen.shownDataLink(mainPage.shownDataLink, statusCheck.dtStatus)
            if (mainPage.shown)
                mainPage.showDataLink(false)
        }
    }

    Connections {
        target: statusCheck
        enabled: mainPage.shown

        function onBtStatusChanged() {
            statusBar.bluetoothIcon = StatusIcons.icon("bluetooth", statusCheck.btStatus)
        }
        function onUdiskStatusChanged() {
            statusBar.usbDiskShown = HomeScreen.usbDiskShown(statusCheck.uDiskStatus)
        }
        function onSvUStatusChanged() {
            mainPage.showSatellitesUsed()
        }
        function onSvStatusChanged() {
            satellitePanel.trackedCount = Formats.countText(statusCheck.svNum)
        }
        function onWfStatusChanged() {
            statusBar.wifiIcon = StatusIcons.icon("wifi", statusCheck.wfStatus)
        }
        function onWmStatusChanged() {
            mainPage.showWorkMode(false)
        }
        function onAcvStatusChanged() {
            mainPage.showArchive()
        }
        function onGprsStatusChanged() {
            statusBar.cellularIcon = StatusIcons.icon("cellular", statusCheck.gprsStatus)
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

    HomeStatusBar {
        id: statusBar

        width: parent.width
    }

    SatelliteCountPanel {
        id: satellitePanel

        x: 10
        y: statusBar.height + 10
    }

    SolutionPanel {
        id: solutionPanel

        anchors.left: satellitePanel.right
        anchors.leftMargin: 10
        anchors.top: satellitePanel.top
    }

    ConstellationModePanel {
        id: bottomPanel

        x: 10
        anchors.top: satellitePanel.bottom
        anchors.topMargin: 10
        otherConstellationsShown: mainPage.bdsVisible
    }
}
