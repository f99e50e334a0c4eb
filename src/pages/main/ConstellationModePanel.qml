import QtQuick 2.9
import "../base"
import "../../style"

// The home screen's bottom panel: the satellites used per constellation, in two rows that take
// turns, then the work mode and the data link. The page writes the counts, the texts and which
// row shows.
// Its texts are the home screen's, in the home screen's translation context (MainPage).
Rectangle {
    id: bottomPanel

    // False on a single-BDS receiver: the first row shows only the BDS count.
    property bool otherConstellationsShown: true
    property alias firstRowShown: firstConstellationRow.visible
    property alias secondRowShown: secondConstellationRow.visible
    property alias bds: bdsCount.count
    property alias gps: gpsCount.count
    property alias glonass: glonassCount.count
    property alias galileo: galileoCount.count
    property alias qzss: qzssCount.count
    property alias irnss: irnssCount.count
    property alias sbas: sbasCount.count
    property alias workMode: workModeText.text
    property alias dataLink: dataLinkText.text
    property alias dataLinkShown: dataLinkText.visible

    width: 380
    height: 48
    radius: 6
    color: UIStyle.colorGray

    Row {
        id: firstConstellationRow

        objectName: "firstConstellationRow"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        ConstellationCount {
            id: bdsCount

            objectName: "bdsCount"
            letter: "C"
            letterColor: UIStyle.colorRed
        }

        ConstellationCount {
            id: gpsCount

            objectName: "gpsCount"
            visible: bottomPanel.otherConstellationsShown
            letter: "G"
            letterColor: UIStyle.colorGreen
        }

        ConstellationCount {
            id: glonassCount

            objectName: "glonassCount"
            visible: bottomPanel.otherConstellationsShown
            letter: "R"
            letterColor: UIStyle.colorBlue
        }

        ConstellationCount {
            id: galileoCount

            objectName: "galileoCount"
            visible: bottomPanel.otherConstellationsShown
            letter: "E"
            letterColor: UIStyle.colorGalileo
        }
    }

    Row {
        id: secondConstellationRow

        objectName: "secondConstellationRow"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        visible: false

        ConstellationCount {
            id: bdsCount2

            objectName: "bdsCount2"
            count: bdsCount.count
            letter: "C"
            letterColor: UIStyle.colorRed
        }

        ConstellationCount {
            id: qzssCount

            objectName: "qzssCount"
            letter: "Q"
            letterColor: UIStyle.colorQzss
        }

        ConstellationCount {
            id: irnssCount

            objectName: "irnssCount"
            letter: "I"
            letterColor: UIStyle.colorIrnss
        }

        ConstellationCount {
            id: sbasCount

            objectName: "sbasCount"
            letter: "S"
            letterColor: UIStyle.colorSbas
        }
    }

    Rectangle {
        id: bottomSeparator

        x: 210
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: parent.height - 16
        opacity: 0.2
        color: UIStyle.colorWhite
    }

    Text {
        id: workModeText

        objectName: "workModeText"
        anchors.left: bottomSeparator.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18
        color: UIStyle.colorWhite
        text: qsTranslate("MainPage", "基准站")
    }

    Text {
        id: dataLinkText

        objectName: "dataLinkText"
        anchors.left: workModeText.right
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 18
        font.letterSpacing: 1
        color: UIStyle.colorWhite
        text: qsTranslate("MainPage", "移动网络")
    }
}
