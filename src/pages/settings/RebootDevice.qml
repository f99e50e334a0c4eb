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
        rebootDevice.stackView.pop()
        device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
    }
    onRightButtonClicked: {
        UIStyle.pushPage(rebootDevice.stackView, "qrc:/src/pages/base/OperationInProgress.qml",
                         { "message": qsTr("正在重启主机…") })
        device.systemReboot()
        rebootTimer.start()
    }

    Timer {
        id: rebootTimer

        objectName: "rebootTimer"
        interval: 3000
        repeat: false

        onTriggered: device.screenOff()
    }
}
