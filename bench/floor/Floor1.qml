import QtQuick 2.9
import QtQuick.Window 2.2

// Floor F1: F0 with a one-second timer that rewrites the text with the time, the least an idle
// status screen does.
Window {
    visible: true
    width: 400
    height: 240
    color: "black"

    Text {
        id: clock

        x: 8
        y: 14
        font.pixelSize: 18
        color: "white"
        text: "00 : 00 : 00"
    }

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: clock.text = Qt.formatTime(new Date(), "hh : mm : ss")
    }
}
