import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The home screen's status bar: the time on the left; the USB disk, Wi-Fi, Bluetooth, archive and
// cellular icons and the battery gauge from the right. The page writes what it shows.
Rectangle {
    id: statusBar

    property alias time: timeText.text
    property alias bluetoothIcon: bluetoothIcon.source
    property alias wifiIcon: wifiIcon.source
    property alias archiveIcon: archiveIcon.source
    property alias cellularIcon: cellularIcon.source
    property alias usbDiskShown: usbDiskIcon.visible
    property alias batteryCapacity: batteryView.batteryCapacity
    property alias hasExtPower: batteryView.hasExtPower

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
