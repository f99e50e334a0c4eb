import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Serial number, versions and the Wi-Fi name and address, opened from the home screen with Down.
InfoListPage {
    id: systemInfoPage

    // The program's own version does not change while it runs.
    readonly property string guiVersion: device.getGuiVer()

    objectName: "systemInfoPage"
    titleText: qsTr("主机信息")

    onRefreshRequested: {
        systemInfoPage.pathInfoItemList = [
            { "label": qsTr("机身号:"), "detail": device.getDeviceSN() },
            { "label": qsTr("固件版本:"), "detail": device.getFirmwareVersion() },
            { "label": qsTr("OEM版本:"), "detail": device.getOEMVersion() },
            { "label": qsTr("Wifi名称:"), "detail": device.getWifiSSID() },
            { "label": qsTr("Wifi IP:"), "detail": device.getWifiIP() },
            { "label": qsTr("GUI版本:"), "detail": systemInfoPage.guiVersion }
        ]
    }
    onKeyPressed: {
        if (key === GNSS10.DeviceController.KEY_PRESS_ESC)
            Navigation.popPage(systemInfoPage.stackView)
    }
}
