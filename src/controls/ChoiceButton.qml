import QtQuick 2.9
import "../style"
import "../style/StatusIcons.js" as StatusIcons

// One button of a choice: the select image with its text in the chosen colour while it is the
// highlighted one, the cancel image with the text in the other colour otherwise. A text too wide
// for the button shrinks rather than touch its outline.
Image {
    id: choiceButton

    property bool selected: false
    property string text: ""
    property color selectColor: UIStyle.colorGreen
    property color cancelColor: UIStyle.colorGray2

    source: StatusIcons.icon("choiceButton", choiceButton.selected)

    FramedText {
        objectName: choiceButton.objectName !== "" ? choiceButton.objectName + "Text" : ""
        anchors.fill: parent
        // The button images draw an outline along their edges; the air is kept inside it.
        inset: UIStyle.buttonOutline + UIStyle.textInset
        font.pixelSize: 18
        color: choiceButton.selected ? choiceButton.selectColor : choiceButton.cancelColor
        text: choiceButton.text
    }
}
