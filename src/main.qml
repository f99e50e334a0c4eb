import QtQuick 2.9
import QtQuick.Controls 2.2

ApplicationWindow {
    id: window

    visible: true
    width: 400
    height: 240
    flags: Qt.FramelessWindowHint
    title: qsTr("KV7N")
    color: "black"
}
