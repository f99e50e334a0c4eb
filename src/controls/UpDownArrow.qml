import QtQuick 2.9
import "../style"

// Two arrows, one over the other, each lit when there is more to see in its direction.
Item {
    id: upDownArrow

    property bool isLarge: false
    property int l_height: upDownArrow.isLarge ? 200 : 116
    property bool isUpMore: false
    property bool isDownMore: false
    readonly property string urlUpGray: "qrc:/res/icons/up.png"
    readonly property string urlUpWhite: "qrc:/res/icons/upuse.png"
    readonly property string urlDownGray: "qrc:/res/icons/down.png"
    readonly property string urlDownWhite: "qrc:/res/icons/downuse.png"

    width: 20
    height: upDownArrow.l_height

    Image {
        id: upArrow

        objectName: "upArrow"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        source: upDownArrow.isUpMore ? upDownArrow.urlUpWhite : upDownArrow.urlUpGray
    }

    Image {
        id: downArrow

        objectName: "downArrow"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        source: upDownArrow.isDownMore ? upDownArrow.urlDownWhite : upDownArrow.urlDownGray
    }
}
