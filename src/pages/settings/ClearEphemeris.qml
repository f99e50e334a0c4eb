import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Asks before clearing the stored satellite ephemeris; the success page follows three seconds
// after the request.
WarningInfoView {
    id: clearEphemeris

    infomation: qsTr("是否清除卫星星历？")
    leftText: qsTr("取消")
    rightText: qsTr("确定")

    onLeftButtonClicked: {
        Navigation.popPage(clearEphemeris.stackView)
    }
    onRightButtonClicked: ephemerisRequest.start(function() { device.cleanEphemeris() })

    MaintenanceRequest {
        id: ephemerisRequest

        objectName: "ephemerisRequest"
        dialog: clearEphemeris
        message: qsTr("操作进行中")
        delay: 3000
    }
}
