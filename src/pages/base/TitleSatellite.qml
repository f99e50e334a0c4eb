import QtQuick 2.9
import "../../style"
import "../../style/Formats.js" as Formats

// The title bar of the ring pages and the information pages: the page title on the left and the
// satellites used / tracked on the right.
Rectangle {
    id: titleSatellite

    property var titleText: ""
    property int satUsed: 20
    property int satAll: 26
    property bool isEdit: false

    width: UIStyle.width
    height: 48
    color: UIStyle.colorBackground

    // The count texts, kept up to date always but written into the title bar only while it is
    // shown (and at once when it comes into view): a hidden page's title costs no text layout.
    property string usedCount: "00"
    property string trackedCount: "00"

    function showCounts() {
        usedCountText.text = titleSatellite.usedCount
        trackedCountText.text = titleSatellite.trackedCount
    }

    // The used count never shows more than the tracked count known at that moment.
    onSatUsedChanged: titleSatellite.usedCount = Formats.countText(Math.min(titleSatellite.satUsed, titleSatellite.satAll))
    onSatAllChanged: titleSatellite.trackedCount = Formats.countText(titleSatellite.satAll)
    onUsedCountChanged: {
        if (titleSatellite.visible)
            usedCountText.text = titleSatellite.usedCount
    }
    onTrackedCountChanged: {
        if (titleSatellite.visible)
            trackedCountText.text = titleSatellite.trackedCount
    }
    onVisibleChanged: {
        if (titleSatellite.visible)
            titleSatellite.showCounts()
    }

    Rectangle {
        id: titleRow

        anchors.fill: parent
        color: UIStyle.colorGray

        Text {
            id: titleLabel

            objectName: "titleText"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 20
            color: UIStyle.colorWhite
            text: titleSatellite.titleText
        }

        Image {
            id: editIcon

            objectName: "titleEditIcon"
            anchors.left: titleLabel.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: titleSatellite.isEdit
            source: "qrc:/res/icons/edit.png"
        }

        Image {
            id: satelliteIcon

            anchors.right: usedCountText.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/res/icons/sat.png"
        }

        Text {
            id: usedCountText

            objectName: "titleUsedCount"
            anchors.right: slashText.left
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            color: UIStyle.colorGreen
            text: "00"
        }

        Text {
            id: slashText

            anchors.right: trackedCountText.left
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: "/"
        }

        Text {
            id: trackedCountText

            objectName: "titleTrackedCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: "00"
        }
    }
}
