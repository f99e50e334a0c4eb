import QtQuick 2.9
import QtQuick.Templates 2.2 as T
import "."

// A row of small dots, the current one lit.
T.PageIndicator {
    id: control

    implicitWidth: control.contentItem.implicitWidth + control.leftPadding + control.rightPadding
    implicitHeight: control.contentItem.implicitHeight + control.topPadding + control.bottomPadding
    spacing: 10

    delegate: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: width / 2
        color: UIStyle.colorWhite
        opacity: index === control.currentIndex ? 1.0 : 0.30

        // A property animation, which asks for a frame only when the opacity has moved on (an
        // animator asks for one after every frame, and the software renderer then draws the same
        // picture several times per animation step).
        // Dots nobody sees (the indicator is hidden on some ring pages) change without animating.
        Behavior on opacity {
            enabled: control.visible

            NumberAnimation {
                duration: 100
            }
        }
    }

    contentItem: Row {
        spacing: control.spacing

        Repeater {
            model: control.count
            delegate: control.delegate
        }
    }
}
