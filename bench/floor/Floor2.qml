import QtQuick 2.9
import QtQuick.Templates 2.2 as T

// Floor F2: F0 in the panel's frame, a Templates application window holding a Templates page
// stack whose first page is the one text. What the panel cannot go below without another window
// or stack.
T.ApplicationWindow {
    visible: true
    width: 400
    height: 240
    color: "black"

    T.StackView {
        anchors.fill: parent
        initialItem: Text {
            x: 8
            y: 14
            font.pixelSize: 18
            color: "white"
            text: "00 : 00 : 00"
        }
    }
}
