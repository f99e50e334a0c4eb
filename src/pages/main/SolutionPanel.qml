import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// The home screen's solution: its text in green (a good one) or red, the PPP label over it for a
// precise point positioning solution, and the data arrow beside it. The page writes what it shows.
// Its texts are the home screen's, in the home screen's translation context (MainPage).
Rectangle {
    id: solutionPanel

    property alias solution: solutionText.text
    property alias solutionColor: solutionText.color
    property alias pppShown: pppLabel.visible
    property alias pppColor: pppLabel.color
    property alias dataArrowIcon: dataArrow.source

    width: 160
    height: 114
    radius: 6
    color: UIStyle.colorGray

    Text {
        id: pppLabel

        objectName: "pppLabel"
        anchors.bottom: solutionText.top
        anchors.horizontalCenter: solutionText.horizontalCenter
        width: 84
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 18
        visible: false
        color: UIStyle.colorGreen
        text: qsTranslate("MainPage", "北斗PPP")
    }

    Text {
        id: solutionText

        objectName: "solutionText"
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -2
        font.pixelSize: 28
        color: UIStyle.colorRed
        text: qsTranslate("MainPage", "无效解")
    }

    Image {
        id: dataArrow

        objectName: "dataArrow"
        anchors.left: solutionText.right
        anchors.leftMargin: 10
        anchors.verticalCenter: solutionText.verticalCenter
        source: StatusIcons.icon("dataArrow", GNSS10.MainPageStatusCheck.DTS_OFF)
    }
}
