import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Longitude, latitude, height and PDOP, opened from the home screen with Up.
InfoListPage {
    id: positionPage

    objectName: "positionPage"
    titleText: qsTr("定位信息")

    onRefreshRequested: {
        positionPage.pathInfoItemList = [
            { "label": qsTr("经度:"), "detail": device.getLonString(),
              "suffix": device.getLonFlag() ? qsTr("东") : qsTr("西") },
            { "label": qsTr("纬度:"), "detail": device.getLatString(),
              "suffix": device.getLatFlag() ? qsTr("北") : qsTr("南") },
            { "label": qsTr("高程:"), "detail": device.getHeightString(), "suffix": qsTr("米") },
            { "label": qsTr("PDOP:"), "detail": device.getPDOPString() }
        ]
    }
    onKeyPressed: {
        if (key === GNSS10.DeviceController.KEY_PRESS_ESC)
            Navigation.popPage(positionPage.stackView)
    }
}
