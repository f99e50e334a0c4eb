import QtQuick 2.9
import "../style"

// A full-width touch strip with a text: the return type shows a back mark before its text (and
// "返回" when it has none); a strip without type shows its text alone. It is operated by touch
// only: a tap emits clicked().
Rectangle {
    id: itemButton

    readonly property int typeNone: 0
    readonly property int typeReturn: 1
    property int buttonType: itemButton.typeNone
    property string buttonText: ""

    signal clicked()

    width: UIStyle.width
    height: 106
    // Half-transparent, so that a picture behind the strip stays in view.
    color: pressArea.pressed ? "#66ffffff" : UIStyle.colorGray

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 10

        Image {
            id: returnMark

            objectName: "itemButtonReturnMark"
            anchors.verticalCenter: parent.verticalCenter
            visible: itemButton.buttonType === itemButton.typeReturn
            rotation: 180
            source: "qrc:/res/icons/right_arrow.png"
        }

        Text {
            id: label

            objectName: "itemButtonText"
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18
            color: UIStyle.colorWhite
            text: itemButton.buttonText !== "" ? itemButton.buttonText
                                               : (itemButton.buttonType === itemButton.typeReturn ? qsTr("返回") : "")
        }
    }

    MouseArea {
        id: pressArea

        anchors.fill: parent
        onClicked: itemButton.clicked()
    }
}
