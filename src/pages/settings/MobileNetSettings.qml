import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Which SIM card the cellular modem uses: the internal one (left, and Esc) or the external one.
// Either button sets it and closes the page.
WarningInfoView {
    id: mobileNetSettings

    readonly property int simInternal: 49
    readonly property int simExternal: 48

    function select(card) {
        device.selectSIMCard(card)
        Navigation.popPage(mobileNetSettings.stackView)
    }

    objectName: "mobileNetSettings"
    infomation: qsTr("SIM卡选择")
    leftText: qsTr("内置")
    rightText: qsTr("外置")

    onLeftButtonClicked: mobileNetSettings.select(mobileNetSettings.simInternal)
    onRightButtonClicked: mobileNetSettings.select(mobileNetSettings.simExternal)
    // Read when the page opens: back in front after another page, it keeps the card highlighted.
    Component.onCompleted: mobileNetSettings.position = device.getSIMCardUsed() == mobileNetSettings.simInternal ? 0 : 1
}
