import QtQuick 2.9
import "../style"
import "../style/StatusIcons.js" as StatusIcons

// Two arrows, one over the other, each lit when there is more to see in its direction.
Item {
    id: upDownArrow

    property bool isLarge: false
    property int l_height: upDownArrow.isLarge ? 200 : 116
    property bool isUpMore: false
    property bool isDownMore: false

    width: 20
    height: upDownArrow.l_height

    Image {
        id: upArrow

        objectName: "upArrow"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        source: StatusIcons.icon("upArrow", upDownArrow.isUpMore)
    }

    Image {
        id: downArrow

        objectName: "downArrow"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        source: StatusIcons.icon("downArrow", upDownArrow.isDownMore)
    }
}
