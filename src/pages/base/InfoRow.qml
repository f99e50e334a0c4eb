import QtQuick 2.9
import "../../style"

// One row of an information list: the label at the left and, 115 px further right, the value
// (or an on/off icon in its place) with an optional unit after it.
Item {
    id: infoRow

    property string label: ""
    property string detail: ""
    property string suffix: ""
    // When set, the icon is shown instead of the value.
    property string icon: ""

    width: 350
    height: 36

    Text {
        id: labelText

        objectName: "infoRowLabel"
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        text: infoRow.label
    }

    Text {
        id: detailText

        objectName: "infoRowDetail"
        x: 115
        // A value longer than its line (a long Wi-Fi name) ends in "…" inside the row, leaving
        // room for the unit, instead of running under the scroll arrow beside the rows.
        width: Math.min(implicitWidth, infoRow.width - detailText.x
                        - (suffixText.visible ? suffixText.anchors.leftMargin + suffixText.implicitWidth : 0))
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        visible: infoRow.icon === ""
        text: infoRow.detail
    }

    Text {
        id: suffixText

        objectName: "infoRowSuffix"
        anchors.left: detailText.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        visible: infoRow.icon === "" && infoRow.suffix !== ""
        text: infoRow.suffix
    }

    Image {
        id: iconImage

        objectName: "infoRowIcon"
        x: 115
        anchors.verticalCenter: parent.verticalCenter
        visible: infoRow.icon !== ""
        source: infoRow.icon
    }
}
