import QtQuick 2.9
import QtQuick.Controls 2.2
import "../../controls"
import "../../style"

// A question with two buttons. Left and Right move the highlight between the buttons, Enter
// presses the highlighted one, Esc the left one. It answers keys while it is in front, and while
// the progress page of its own request is (Navigation.pushProgress); under any other page it waits.
Rectangle {
    id: warningInfoView

    property StackView stackView: null
    property string infomation: ""
    property string description: ""
    readonly property int maxCount: 1
    // 0: the left button is highlighted, 1: the right one.
    property int position: 0
    property string leftText: qsTr("取消")
    property string rightText: qsTr("确定")

    signal leftButtonClicked()
    signal rightButtonClicked()

    // Runs functor once, msec milliseconds from now, on a timer of this page; returns the timer.
    function singleShot(msec, functor) {
        return Navigation.singleShot(warningInfoView, msec, functor)
    }

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    ChoiceKeys {
        page: warningInfoView
        underOwnProgress: true

        onChosen: {
            if (choice === 0)
                warningInfoView.leftButtonClicked()
            else
                warningInfoView.rightButtonClicked()
        }
        onCanceled: warningInfoView.leftButtonClicked()
    }

    Rectangle {
        id: questionArea

        width: UIStyle.width
        height: 158
        color: UIStyle.colorBackground

        Column {
            anchors.centerIn: parent
            width: parent.width - 20

            Text {
                objectName: "warningInfomation"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 20
                color: UIStyle.colorWhite
                text: warningInfoView.infomation
            }

            Text {
                objectName: "warningDescription"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 18
                color: UIStyle.colorRed
                visible: warningInfoView.description !== ""
                text: warningInfoView.description
            }
        }
    }

    ChoiceButton {
        objectName: "warningLeftButton"
        x: 60
        y: questionArea.height
        selected: warningInfoView.position === 0
        text: warningInfoView.leftText
    }

    ChoiceButton {
        objectName: "warningRightButton"
        x: warningInfoView.width - 60 - width
        y: questionArea.height
        selected: warningInfoView.position === 1
        text: warningInfoView.rightText
    }
}
