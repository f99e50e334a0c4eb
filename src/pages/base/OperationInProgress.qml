import QtQuick 2.9
import QtQuick.Controls 2.2
import "../../style"

// Shown while a power or maintenance request is being carried out: the message of the
// confirmation that pushed it (Navigation.pushProgress). It answers no keys; while it is in front
// the confirmation that requested it still does.
Rectangle {
    id: operationInProgress

    property string message: ""
    property StackView stackView: null
    // The confirmation whose request this page shows.
    property Item requestedBy: null

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    Text {
        objectName: "progressMessage"
        anchors.centerIn: parent
        text: operationInProgress.message
        color: UIStyle.colorBlue
        font.pixelSize: 24
        font.letterSpacing: 2
    }
}
