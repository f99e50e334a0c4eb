import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// Ring page 4: DHCP, the Ethernet addresses and the two ports. Enter opens the Ethernet settings.
InfoListPage {
    id: ethernetInfoPage

    readonly property int sectionTypeConfirm: 0
    readonly property int sectionTypeSelect: 1
    readonly property int sectionTypeEditIP: 2
    readonly property int sectionTypeEditPort: 3

    objectName: "ethernetInfoPage"
    ringIndex: Navigation.pageTypeEthInfo - 2
    titleText: ethernetInfoPage.ring !== null ? ethernetInfoPage.ring.ringLabels[ethernetInfoPage.ringIndex] : ""
    isEdit: true

    onRefreshRequested: {
        ethernetInfoPage.pathInfoItemList = [
            { "type": ethernetInfoPage.sectionTypeConfirm, "label": qsTr("DHCP"), "detail": "",
              "icon": StatusIcons.icon("switch", device.getDHCPstatus()) },
            { "type": ethernetInfoPage.sectionTypeEditIP, "label": qsTr("以太网IP:"), "detail": device.getEthIP() },
            { "type": ethernetInfoPage.sectionTypeEditIP, "label": qsTr("网关:"), "detail": device.getEthGateway() },
            { "type": ethernetInfoPage.sectionTypeEditIP, "label": qsTr("子网掩码:"), "detail": device.getEthMask() },
            { "type": ethernetInfoPage.sectionTypeEditPort, "label": qsTr("HTTP端口:"), "detail": device.getEthHttpPort() },
            { "type": ethernetInfoPage.sectionTypeEditPort, "label": qsTr("FTP端口:"), "detail": device.getEthFtpPort() }
        ]
    }
    onKeyPressed: {
        switch (key) {
        case GNSS10.DeviceController.KEY_PRESS_ENTER:
            Navigation.pushPage(ethernetInfoPage.stackView, "qrc:/src/pages/settings/EthernetSetting.qml")
            break
        case GNSS10.DeviceController.KEY_PRESS_LEFT:
        case GNSS10.DeviceController.KEY_PRESS_RIGHT:
            // The ring moves away; the list starts from the top when the page is shown again.
            ethernetInfoPage.ring.singleShot(200, function() { ethernetInfoPage.currentIndex = 0 })
            break
        default:
            break
        }
    }
}
