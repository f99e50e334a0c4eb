import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Asks before rebooting the receiver. OK shows the progress page, asks the main service to reboot
// and switches the display dark three seconds later, so that no after-image of the last page stays
// on the panel while the receiver restarts.
WarningInfoView {
    id: rebootDevice

    infomation: qsTr("是否重启主机？")
    leftText: qsTr("取消")
    rightText: qsTr("确定")

    onLeftButtonClicked: {
        Navigation.popPage(rebootDevice.stackView)
    }
    onRightButtonClicked: rebootTimer.request(function() { device.systemReboot() })

    PowerRequest {
        id: rebootTimer

        objectName: "rebootTimer"
        dialog: rebootDevice
        message: qsTr("正在重启主机…")
    }
}
