import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Asks before restoring the factory settings (the receiver restarts afterwards). OK asks the main
// service for the restore and shows the progress page until the receiver goes down.
WarningInfoView {
    id: restoreFactorySettings

    infomation: qsTr("是否恢复出厂设置？")
    description: qsTr("恢复后主机将重启")
    leftText: qsTr("取消")
    rightText: qsTr("确定")

    onLeftButtonClicked: {
        Navigation.popPage(restoreFactorySettings.stackView)
    }
    onRightButtonClicked: {
        device.restoreFactorySettings()
        Navigation.pushProgress(restoreFactorySettings, qsTr("操作进行中…"))
    }
}
