import QtQuick 2.9
import QtQuick.Controls 2.2
import QtMultimedia 5.9
// The camera's own module (the video frame provider, beside the program rather than in it): the
// panel loads it, and Qt Multimedia with it, only when this page opens.
import Quarvelin.Quick.Camera 1.0
import "../../controls"
import "../../style"

// The camera picture: the stream the panel's camera setting names (app.cameraUrl), with a return
// strip at the top and a photo strip at the bottom. No key handler: the page is worked by touch.
Rectangle {
    id: cameraView

    property StackView stackView: null

    objectName: "cameraView"
    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    Video {
        id: video

        objectName: "cameraVideo"
        width: 454
        height: 238
        anchors.centerIn: parent
        source: app.cameraUrl
        autoPlay: true
        opacity: 1.0
        fillMode: VideoOutput.Stretch
        muted: false
    }

    ItemButton {
        id: returnStrip

        objectName: "cameraReturn"
        anchors.top: parent.top
        buttonType: returnStrip.typeReturn

        onClicked: {
            // Hidden before the pop: a pop can drop this page's context before it returns.
            cameraView.stackView.popEnter = leftEnter
            cameraView.stackView.popExit = rightExit
            cameraView.visible = false
            Navigation.popPage(cameraView.stackView)
        }
    }

    ItemButton {
        id: photoStrip

        objectName: "cameraPhoto"
        anchors.bottom: parent.bottom
        buttonType: photoStrip.typeNone
        buttonText: qsTr("拍照")
    }
}
