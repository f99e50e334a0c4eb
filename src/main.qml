import QtQuick 2.9
import QtQuick.Templates 2.2 as T
import "pages/main"
import "style"

// The panel's one window: the page stack with the home ring as its first page, the device timers
// (watchdog and display sleep, orientation) and the reaction to the power key. The window and
// the stack come from the Qt Quick Templates (the stack with the standard transitions, style/),
// so that the styled controls load only with the first page that uses them, after the first frame.
T.ApplicationWindow {
    id: window

    visible: true
    width: UIStyle.width
    height: UIStyle.height
    // A top-level window without a frame. The type must stay Qt.Window: the framebuffer platform
    // activates (and sends keys to) only windows of type Window or Dialog, and the frameless hint
    // alone makes the type Qt.Widget.
    flags: Qt.Window | Qt.FramelessWindowHint
    title: qsTr("KV7N")
    color: UIStyle.colorBackground

    Component.onCompleted: Navigation.stackView = stackView

    // The shutdown choice opens from the top over whatever page is in front, but only once: while
    // it is on the stack (in front, or under one of its confirmations and their progress pages,
    // which only it opens) the power key opens no second one.
    Connections {
        target: app

        function onShutdownConfirm() {
            var open = stackView.find(function(page) { return page.objectName === "shutdownConfirm" })
            if (open !== null)
                return
            stackView.pushEnter = topEnter
            stackView.pushExit = bottomExit
            Navigation.pushPage(stackView, "qrc:/src/pages/main/ShutdownConfirmPage.qml")
        }
    }

    StackView {
        id: stackView

        objectName: "stackView"
        anchors.fill: parent
        focus: true
        // The board's panel is mounted upside down; a desktop window shows the pages upright.
        rotation: app.boardBuild ? 180 : 0
        initialItem: MainItemView {
            stackView: stackView
        }

        onChildrenChanged: app.refreshTranslator()

        Timer {
            id: watchdogTimer

            interval: 1000
            repeat: true
            running: true
            triggeredOnStart: true

            onTriggered: {
                device.feedWatchdog()
                device.contolLCDdisplay()
            }
        }

        Timer {
            id: accTimer

            interval: 500
            repeat: true
            running: true
            triggeredOnStart: true

            onTriggered: device.controlACC()
        }

        Transition {
            id: topEnter

            YAnimator { from: -stackView.height; to: 0; duration: 0; easing.type: Easing.OutCubic }
        }

        Transition {
            id: topExit

            YAnimator { from: 0; to: -stackView.height; duration: 0; easing.type: Easing.OutCubic }
        }

        Transition {
            id: bottomEnter

            YAnimator { from: stackView.height; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }

        Transition {
            id: bottomExit

            YAnimator { from: 0; to: stackView.height; duration: 400; easing.type: Easing.OutCubic }
        }

        Transition {
            id: leftEnter

            XAnimator { from: -stackView.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }

        Transition {
            id: leftExit

            XAnimator { from: 0; to: -stackView.width; duration: 400; easing.type: Easing.OutCubic }
        }

        Transition {
            id: rightEnter

            XAnimator { from: stackView.width; to: 0; duration: 400; easing.type: Easing.OutCubic }
        }

        Transition {
            id: rightExit

            XAnimator { from: 0; to: stackView.width; duration: 400; easing.type: Easing.OutCubic }
        }
    }
}
