import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../controls"
import "../../style"

// Ring page 3: the system setup menu. Up and Down turn the wheel of its five entries, Enter opens
// the highlighted entry's page; when the ring moves on or is left, the wheel goes back to its first
// entry a moment later.
TitledPage {
    id: settingsView

    function entryList() {
        return [
            { "label": qsTr("无线网络配置"), "icon": "qrc:/res/icons/wifi.png", "subItem": "qrc:/src/pages/settings/WifiSettings.qml" },
            { "label": qsTr("其他配置"), "icon": "qrc:/res/icons/other.png", "subItem": "qrc:/src/pages/settings/OtherSetting.qml" },
            { "label": qsTr("系统自检"), "icon": "qrc:/res/icons/selfcheck.png", "subItem": "qrc:/src/pages/settings/SystemSelfCheckPage.qml" },
            { "label": qsTr("清除卫星星历"), "icon": "qrc:/res/icons/reseteph.png", "subItem": "qrc:/src/pages/settings/ClearEphemeris.qml" },
            { "label": qsTr("复位主板"), "icon": "qrc:/res/icons/OEMdefault.png", "subItem": "qrc:/src/pages/settings/ResetOEM.qml" }
        ]
    }

    objectName: "settingsView"
    ringIndex: Navigation.pageTypeSysSet - 2
    titleText: settingsView.ring !== null ? settingsView.ring.ringLabels[settingsView.ringIndex] : ""
    // Bound, so that a language switch gives the entries their new labels where the wheel stands.
    itemListAll: settingsView.entryList()
    currentIndex: 0

    ItemSettingView {
        id: menuWheel

        objectName: "settingsWheel"
        // The page's own background and title bar stay in view around the choices.
        color: UIStyle.colorTransparent
        itemList: settingsView.itemListAll
        index: settingsView.currentIndex
    }

    UpDownArrow {
        objectName: "settingsArrows"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 78
        isUpMore: true
        isDownMore: true
    }

    PageKeys {
        page: settingsView

        onKeyPressed: {
            var count = settingsView.itemListAll.length
            switch (key) {
            case GNSS10.DeviceController.KEY_PRESS_DOWN:
                settingsView.currentIndex = (settingsView.currentIndex + 1) % count
                break
            case GNSS10.DeviceController.KEY_PRESS_UP:
                settingsView.currentIndex = (settingsView.currentIndex + count - 1) % count
                break
            case GNSS10.DeviceController.KEY_PRESS_ENTER:
                Navigation.pushPage(settingsView.stackView, settingsView.itemListAll[settingsView.currentIndex].subItem)
                break
            case GNSS10.DeviceController.KEY_PRESS_LEFT:
            case GNSS10.DeviceController.KEY_PRESS_ESC:
            case GNSS10.DeviceController.KEY_PRESS_RIGHT:
                // The ring moves away on the same key; the wheel is reset once it has.
                settingsView.ring.singleShot(200, function() { settingsView.currentIndex = 0 })
                break
            default:
                break
            }
        }
    }
}
