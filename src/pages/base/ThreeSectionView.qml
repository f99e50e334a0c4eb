import QtQuick 2.9
import QtQuick.Controls 2.2
import "../../controls"
import "../../style"
import "../../style/StatusIcons.js" as StatusIcons

// A question with three buttons: Left and Right move the highlight round them, Enter chooses the
// highlighted one, Esc cancels. Like the two-button question it answers keys while it is in
// front and while the progress page of its own request is.
Rectangle {
    id: threeSectionView

    property StackView stackView: null
    property string infomation: ""
    property string description: ""
    readonly property int maxCount: 2
    property int position: 0
    property string exitText: qsTr("取消")
    property string midText: qsTr("")
    property string rightText: qsTr("")

    signal canceled()
    signal selectMidSection()
    signal selectRightSection()

    // Runs functor once, msec milliseconds from now, on a timer of this page; returns the timer.
    function singleShot(msec, functor) {
        return Navigation.singleShot(threeSectionView, msec, functor)
    }

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    ChoiceKeys {
        page: threeSectionView
        underOwnProgress: true

        onChosen: {
            if (choice === 0)
                threeSectionView.canceled()
            else if (choice === 1)
                threeSectionView.selectMidSection()
            else
                threeSectionView.selectRightSection()
        }
        onCanceled: threeSectionView.canceled()
    }

    Rectangle {
        width: UIStyle.width
        height: 158
        color: UIStyle.colorBackground

        Text {
            objectName: "questionText"
            anchors.centerIn: parent
            text: threeSectionView.infomation
            color: UIStyle.colorWhite
            font.pixelSize: 20
        }
    }

    Repeater {
        model: [ threeSectionView.exitText, threeSectionView.midText, threeSectionView.rightText ]

        ChoiceButton {
            id: button

            objectName: "sectionButton" + index
            x: 25 + index * (button.width + 25)
            y: 158
            selected: index === threeSectionView.position
            source: StatusIcons.icon("resetButton", button.selected)
            text: modelData
        }
    }
}
