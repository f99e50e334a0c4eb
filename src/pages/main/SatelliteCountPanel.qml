import QtQuick 2.9
import "../../style"

// The home screen's satellite counts: used, large and green, over tracked. The page writes the
// two counts as text.
Rectangle {
    id: satellitePanel

    property alias usedCount: usedCountText.text
    property alias trackedCount: trackedCountText.text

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
