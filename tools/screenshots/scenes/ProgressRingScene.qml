import QtQuick 2.9
import QtQuick.Controls 2.2
import "qrc:/src/controls"
import "qrc:/src/style"

// The progress ring at 0, 50 and 100 percent side by side, so that its drawing can be looked at:
// no page of the panel shows it.
Rectangle {
    id: scene

    property StackView stackView: null

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    Repeater {
        model: [ 0, 50, 100 ]

        ProgressRing {
            objectName: "progressRing" + modelData
            x: 6 + index * 132
            y: 58
            width: 124
            height: 124
            value: modelData
        }
    }
}
