import QtQuick 2.9
import "../base"
import "../../style"

// Wi-Fi on or off, and whether it works as an access point or as a client.
SectionSetView {
    id: wifiSettings

    readonly property var enableModel: [{ "option": qsTr("开启") }, { "option": qsTr("关闭") }]
    // In the order of the receiver's Wi-Fi mode: 0 access point, 1 client.
    readonly property var modeModel: [{ "option": qsTr("接入点") }, { "option": qsTr("客户端") }]

    readonly property int rowEnable: 0
    readonly property int rowMode: 1

    function initPage() {
        wifiSettings.setRowOption(wifiSettings.rowEnable, device.isWifiEnable() ? 0 : 1, wifiSettings.enableModel)
        wifiSettings.setRowOption(wifiSettings.rowMode, device.getWifiMode(), wifiSettings.modeModel)
    }

    function getOptionList() {
        return wifiSettings.currentLabelIndex === wifiSettings.rowMode ? wifiSettings.modeModel : wifiSettings.enableModel
    }

    function enterFunction() {
        var rows = wifiSettings.labelList
        device.setWifiMode(rows[wifiSettings.rowMode].cur_position)
        device.setWifiEnable(rows[wifiSettings.rowEnable].cur_position === 0)
    }

    objectName: "WifiSettings"
    labelList: [
        { "type": wifiSettings.sectionTypeConfirm, "label": qsTr("无线网络"), "cur_position": 0, "detail": "" },
        { "type": wifiSettings.sectionTypeConfirm, "label": qsTr("工作方式"), "cur_position": 0, "detail": "" }
    ]
    listLength: wifiSettings.labelList.length
}
