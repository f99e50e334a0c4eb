import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../base"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons
import "../../style/Formats.js" as Formats

// Ring page 5: the two board temperatures, the power source with the battery gauge and both
// voltages, and the internal storage in use.
BasePage {
    id: statusPage

    readonly property real highTemperature: 60.0
    readonly property int gaugeWidth: 48
    readonly property int storageBarWidth: 348
    // The total storage shown beside the used amount (read when the page is created).
    property real totalCapacity: 0
    // The charge and power source last shown, to write the source text again in a new language.
    property int shownCharge: 0
    property int shownPowerSource: 48

    function temperatureText(value) {
        return Number(value).toFixed(2)
    }

    function showMainTemperature(value) {
        mainTemperatureLine.icon = StatusIcons.icon("mainTemperature", value < statusPage.highTemperature ? "normal" : "high")
        mainTemperatureLine.value = statusPage.temperatureText(value)
    }

    function showOemTemperature(value) {
        oemTemperatureLine.icon = StatusIcons.icon("oemTemperature", value < statusPage.highTemperature ? "normal" : "high")
        // The GNSS board reports exactly 0 when it has no reading.
        oemTemperatureLine.value = value === 0 ? qsTr("N/A") : statusPage.temperatureText(value)
    }

    // A charge beyond 0..100 (never a real one) is shown bounded, in the number as in the gauge.
    function btRefresh(storedCharge, powerSource) {
        var charge = Formats.chargePercent(storedCharge)
        statusPage.shownCharge = charge
        statusPage.shownPowerSource = powerSource
        var external = powerSource !== 48
        powerSourceText.text = external ? qsTr("外接电源") : qsTr("内置电池")
        var gaugeColor = external || charge > 20 ? UIStyle.colorGreen : UIStyle.colorRed
        gaugeBar.color = gaugeColor
        gaugeBar.width = Math.max(0, Math.min(charge * statusPage.gaugeWidth / 100, statusPage.gaugeWidth))
        chargeLine.valueColor = gaugeColor
        chargeLine.value = String(charge)
        statusPage.followBatteryIcon(charge, powerSource)
        extVoltageLine.value = Number(device.getExtPowerVoltage()).toFixed(2)
        batteryVoltageLine.value = Number(device.getBatterrVoltage()).toFixed(2)
    }

    // The battery icon keeps its last picture for a charge from 1 to 20 on battery, so it follows
    // every reading, shown or not.
    property string batteryIconSource: StatusIcons.icon("battery", "normal")

    function followBatteryIcon(charge, powerSource) {
        if (powerSource !== 48)
            statusPage.batteryIconSource = StatusIcons.icon("battery", "charging")
        else if (charge > 20)
            statusPage.batteryIconSource = StatusIcons.icon("battery", "normal")
        else if (charge === 0)
            statusPage.batteryIconSource = StatusIcons.icon("battery", "low")
    }

    function followBatteryIconFromModel() {
        statusPage.followBatteryIcon(Formats.chargePercent(statusCheck.bttValue), statusCheck.powerSource)
    }

    // The model stores the power source, then the charge, and notifies both through one signal: the
    // first notification of a check still carries the old charge. Both are read once the check is over.
    function refreshBatteryFromModel() {
        statusPage.btRefresh(statusCheck.bttValue, statusCheck.powerSource)
    }

    function showStorage(used, total) {
        var low = total - used < 1024 + total / 10
        var storageColor = low ? UIStyle.colorRed : UIStyle.colorGreen
        usedAmountText.text = Formats.floatText(used)
        usedAmountText.color = storageColor
        storageFill.color = storageColor
        storageFill.width = total > 0 ? Math.max(0, Math.min(used / total, 1)) * statusPage.storageBarWidth : 0
    }

    objectName: "statusPage"
    ringIndex: Navigation.pageTypeStatus - 2

    Component.onCompleted: {
        statusPage.showMainTemperature(device.getMainTemperatrue())
        statusPage.showOemTemperature(device.getOEMTemperatrue())
        statusPage.btRefresh(device.getElectricQuantity(), device.getPowerSource())
        statusPage.totalCapacity = device.getTotalCapacity()
        statusPage.showStorage(statusPage.totalCapacity - device.getFreeCapacity(), statusPage.totalCapacity)
    }

    // While the page is not shown its readings wait; once the model has published them they are
    // all shown again when the page comes into view (after the model's own check at that moment).
    property bool checked: false

    function showModelValues() {
        statusPage.showMainTemperature(statusCheck.mainTemp)
        statusPage.showOemTemperature(statusCheck.oemTemp)
        statusPage.refreshBatteryFromModel()
        statusPage.showStorage(statusCheck.usedCapacity, device.getTotalCapacity())
    }

    GNSS10.MainPageStatusCheck {
        id: statusCheck

        interval: 250
        // Out of view only the battery is read, for the icon that follows every reading; shown
        // again, the model reads the rest at once and the page shows it.
        active: statusPage.shown
        hiddenChecks: GNSS10.MainPageStatusCheck.HC_BATTERY
        showsDataArrow: false

        onActiveChanged: {
            if (statusCheck.active && statusPage.checked)
                statusPage.showModelValues()
        }

        // The slow group (battery, temperatures, storage) runs at the first check and every 12th.
        onUsedCapacityChanged: statusPage.checked = true
        onBttValueChanged: {
            if (!statusPage.shown)
                Qt.callLater(statusPage.followBatteryIconFromModel)
        }
    }

    Connections {
        target: statusCheck
        enabled: statusPage.shown

        function onMainTempChanged() {
            statusPage.showMainTemperature(statusCheck.mainTemp)
        }
        function onOemTempChanged() {
            statusPage.showOemTemperature(statusCheck.oemTemp)
        }
        function onBttValueChanged() {
            Qt.callLater(statusPage.refreshBatteryFromModel)
        }
        function onUsedCapacityChanged() {
            statusPage.showStorage(statusCheck.usedCapacity, device.getTotalCapacity())
        }
    }

    Connections {
        target: app

        function onLanguageTypeChanged() {
            statusPage.btRefresh(statusPage.shownCharge, statusPage.shownPowerSource)
        }
    }

    Rectangle {
        id: temperaturePanel

        x: 10
        y: 10
        width: 160
        height: 140
        radius: 6
        color: UIStyle.colorGray

        ValueLine {
            id: mainTemperatureLine

            objectName: "mainTemperature"
            x: 14
            y: 35 - height / 2
            unit: "℃"
        }

        ValueLine {
            id: oemTemperatureLine

            objectName: "oemTemperature"
            x: 14
            y: 105 - height / 2
            unit: "℃"
        }
    }

    Rectangle {
        id: powerPanel

        anchors.left: temperaturePanel.right
        anchors.leftMargin: 10
        anchors.top: temperaturePanel.top
        width: 210
        height: 140
        radius: 6
        color: UIStyle.colorGray

        Text {
            id: powerSourceText

            objectName: "powerSourceText"
            x: 10
            y: 35 - height / 2
            font.pixelSize: 18
            color: UIStyle.colorWhite
        }

        Rectangle {
            id: gaugeBar

            objectName: "statusGaugeBar"
            anchors.left: batteryIcon.left
            anchors.leftMargin: 3
            anchors.verticalCenter: batteryIcon.verticalCenter
            height: 14
            radius: 2
        }

        Image {
            id: batteryIcon

            objectName: "statusBatteryIcon"
            source: statusPage.batteryIconSource
            anchors.right: chargeLine.left
            anchors.rightMargin: 6
            anchors.verticalCenter: powerSourceText.verticalCenter
        }

        ValueLine {
            id: chargeLine

            objectName: "chargeValue"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: powerSourceText.verticalCenter
            spacing: 0
            valuePixelSize: 16
            unit: "%"
        }

        Column {
            x: 10
            y: 78
            spacing: 4

            ValueLine {
                id: extVoltageLine

                objectName: "extVoltage"
                unit: "V"
            }

            Text {
                font.pixelSize: 14
                color: UIStyle.colorGray2
                text: qsTr("外接电压")
            }
        }

        Column {
            x: 110
            y: 78
            spacing: 4

            ValueLine {
                id: batteryVoltageLine

                objectName: "batteryVoltage"
                unit: "V"
            }

            Text {
                font.pixelSize: 14
                color: UIStyle.colorGray2
                text: qsTr("电池电压")
            }
        }
    }

    Rectangle {
        id: storagePanel

        x: 10
        anchors.top: temperaturePanel.bottom
        anchors.topMargin: 10
        width: 380
        height: 70
        radius: 6
        color: UIStyle.colorGray

        Text {
            id: storageLabel

            x: 16
            y: 12
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: qsTr("内部存储器")
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: storageLabel.verticalCenter
            spacing: 4

            Text {
                font.pixelSize: 16
                color: UIStyle.colorGray2
                text: qsTr("已用")
            }

            Text {
                id: usedAmountText

                objectName: "usedAmountText"
                font.pixelSize: 16
            }

            Text {
                font.pixelSize: 16
                color: UIStyle.colorWhite
                text: "/"
            }

            Text {
                id: totalAmountText

                objectName: "totalAmountText"
                font.pixelSize: 16
                color: UIStyle.colorWhite
                text: Formats.floatText(statusPage.totalCapacity)
            }

            Text {
                font.pixelSize: 16
                color: UIStyle.colorGray2
                text: "MB"
            }
        }

        Rectangle {
            id: storageTrack

            objectName: "storageTrack"
            x: 16
            y: 48
            width: statusPage.storageBarWidth
            height: 8
            radius: 2
            color: UIStyle.colorBarTrack

            Rectangle {
                id: storageFill

                objectName: "storageFill"
                height: parent.height
                radius: 2
            }
        }
    }
}
