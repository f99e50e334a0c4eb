import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Asks before powering the receiver off. OK shows the progress page, asks the main service to
// power off and switches the display dark three seconds later, so that no after-image of the
// last page stays on the panel while the receiver goes down.
WarningInfoView {
    id: powerOff

    infomation: qsTr("是否关闭主机？")
    leftText: qsTr("取消")
    rightText: qsTr("确定")

    onLeftButtonClicked: {
        Navigation.popPage(powerOff.stackView)
    }
    onRightButtonClicked: pwroffTimer.request(function() { device.systemPowerOff() })

    PowerRequest {
        id: pwroffTimer

        objectName: "pwroffTimer"
        dialog: powerOff
        message: qsTr("正在关闭主机…")
    }
}
