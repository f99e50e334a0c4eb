import QtQuick 2.9
import "../style"

// One button of a choice: the select image with its text in the chosen colour while it is the
// highlighted one, the cancel image with the text in the other colour otherwise.
Image {
    id: choiceButton

    property bool selected: false
    property string text: ""
    property color selectColor: UIStyle.colorGreen
    property color cancelColor: UIStyle.colorGray2

    source: choiceButton.selected ? UIStyle.urlSelect : UIStyle.urlCancel

    Text {
        objectName: choiceButton.objectName !== "" ? choiceButton.objectName + "Text" : ""
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 18
        color: choiceButton.selected ? choiceButton.selectColor : choiceButton.cancelColor
        text: choiceButton.text
    }
}
