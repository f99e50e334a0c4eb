import QtQuick 2.9
import "../../style"

// A power request made from a confirmation dialog: request() shows the progress page with
// `message`, sends the request (the function it is given) and switches the display dark
// `interval` milliseconds later, so that no after-image of the last page stays on the panel while
// the receiver goes down. Each OK of the dialog sends the request again, which is a retry for a
// main service that missed the first; the timer runs on from the first OK (start() does not
// restart a running timer), so the display goes dark `interval` after the first one.
Timer {
    id: powerRequest

    // The confirmation that makes the request; its stackView is used.
    property Item dialog: null
    // The progress page's message.
    property string message: ""

    function request(send) {
        Navigation.pushProgress(powerRequest.dialog, powerRequest.message)
        send()
        powerRequest.start()
    }

    interval: 3000
    repeat: false

    onTriggered: device.screenOff()
}
