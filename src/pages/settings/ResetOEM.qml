import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Resets the GNSS board, cold or hot, after asking; the success page follows half a second later.
ThreeSectionView {
    id: resetOEM

    infomation: qsTr("是否复位主板？")
    midText: qsTr("冷复位")
    rightText: qsTr("热复位")

    onCanceled: {
        Navigation.popPage(resetOEM.stackView)
    }
    onSelectMidSection: resetRequest.start(function() { device.resetOEM(1) })
    onSelectRightSection: resetRequest.start(function() { device.resetOEM(0) })

    MaintenanceRequest {
        id: resetRequest

        objectName: "resetRequest"
        dialog: resetOEM
        message: qsTr("操作进行中…")
        delay: 500
    }
}
