import QtQuick 2.9
import "../style"

// A two-way choice: two buttons one over the other, the chosen one (position 0 the top, 1 the
// bottom) highlighted.
Item {
    id: toggleButton

    property color selectColor: UIStyle.colorGreen
    property color cancelColor: UIStyle.colorGray2
    property string topLabel: qsTr("打开")
    property string bottomLabel: qsTr("关闭")
    property int position: 0

    width: 260
    height: UIStyle.height

    ChoiceButton {
        id: topButton

        objectName: "toggleTop"
        x: 75
        y: 53
        selected: toggleButton.position === 0
        selectColor: toggleButton.selectColor
        cancelColor: toggleButton.cancelColor
        text: toggleButton.topLabel
    }

    ChoiceButton {
        objectName: "toggleBottom"
        x: topButton.x
        y: topButton.y + topButton.height + 50
        selected: toggleButton.position === 1
        selectColor: toggleButton.selectColor
        cancelColor: toggleButton.cancelColor
        text: toggleButton.bottomLabel
    }
}
