import QtQuick 2.9
import "../../style"

// An optional icon, a value and its unit in a row, as the status page shows its readings.
Row {
    id: valueLine

    property string icon: ""
    property string value: ""
    property string unit: ""
    property int valuePixelSize: 18
    property color valueColor: UIStyle.colorWhite
    readonly property alias iconItem: iconImage
    readonly property alias valueItem: valueText

    spacing: 4

    Image {
        id: iconImage

        objectName: "valueLineIcon"
        anchors.verticalCenter: parent.verticalCenter
        visible: valueLine.icon !== ""
        source: valueLine.icon
    }

    Item {
        // As the icon: set by the icon alone, never by whether the page is shown.
        width: valueLine.icon !== "" ? 6 : 0
        height: 1
    }

    Text {
        id: valueText

        objectName: "valueLineValue"
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: valueLine.valuePixelSize
        color: valueLine.valueColor
        text: valueLine.value
    }

    Text {
        id: unitText

        anchors.baseline: valueText.baseline
        font.pixelSize: 16
        color: UIStyle.colorGray2
        text: valueLine.unit
    }
}
