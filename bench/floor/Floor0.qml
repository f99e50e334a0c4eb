import QtQuick 2.9
import QtQuick.Window 2.2

// Floor F0: a window of the panel's size with one text.
Window {
    visible: true
    width: 400
    height: 240
    color: "black"

    Text {
        x: 8
        y: 14
        font.pixelSize: 18
        color: "white"
        text: "00 : 00 : 00"
    }
}
