import QtQuick 2.9
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The battery gauge of the status bar: an outline with a level bar inside and the charge in per
// cent beside it. Green with the charging outline on external power; red at 20 % or less.
Rectangle {
    id: batteryView

    property bool hasExtPower: false
    property int batteryCapacity: 100
    // Width of a full level bar.
    property int batterywith: 26

    function refresh() {
        var barColor = UIStyle.colorWhite
        var outline = "normal"
        var level = batteryView.batteryCapacity * batteryView.batterywith / 100
        if (batteryView.hasExtPower) {
            barColor = UIStyle.colorGreen
            outline = "charging"
        } else if (batteryView.batteryCapacity <= 20) {
            barColor = UIStyle.colorRed
            if (batteryView.batteryCapacity === 0)
                outline = "empty"
        }
        levelBar.color = barColor
        outlineImage.source = StatusIcons.icon("batteryOutline", outline)
        levelBar.width = Math.max(0, Math.min(level, batteryView.batterywith))
        percentText.text = "%1%".arg(batteryView.batteryCapacity)
    }

    width: 84
    height: 28
    color: UIStyle.colorTransparent

    onBatteryCapacityChanged: batteryView.refresh()
    onHasExtPowerChanged: batteryView.refresh()

    Rectangle {
        id: levelBar

        objectName: "batteryLevelBar"
        anchors.left: outlineImage.left
        anchors.leftMargin: 3
        anchors.verticalCenter: outlineImage.verticalCenter
        width: batteryView.batterywith
        height: 12
        radius: 2
        color: UIStyle.colorWhite
    }

    Image {
        id: outlineImage

        objectName: "batteryOutline"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        source: StatusIcons.icon("batteryOutline", "normal")
    }

    Text {
        id: percentText

        objectName: "batteryPercentText"
        anchors.left: outlineImage.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 16
        color: UIStyle.colorWhite
        text: "100%"
    }
}
