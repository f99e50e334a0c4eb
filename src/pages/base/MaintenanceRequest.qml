import QtQuick 2.9
import QtQuick.Controls 2.2
import "../../style"

// A maintenance request made from a confirmation dialog that answers keys even under the progress
// page it pushes: the request is sent once, the progress page is shown, and after `delay` the
// progress page and the dialog are taken off and the success page is shown on the page that opened
// the dialog. A second confirmation while it is under way sends nothing and pushes nothing, so no
// second timer can pop pages that are not its own.
QtObject {
    id: maintenanceRequest

    // The confirmation that makes the request; its stackView and singleShot are used.
    property Item dialog: null
    // The progress page's message.
    property string message: ""
    // Milliseconds from the request to the success page.
    property int delay: 3000
    // True from the request on; the dialog makes no second one.
    property bool sent: false
    property Item progressPage: null

    // Sends the request (the function `send`) unless it was sent already; returns whether it did.
    function start(send) {
        if (maintenanceRequest.sent)
            return false
        maintenanceRequest.sent = true
        send()
        maintenanceRequest.progressPage = Navigation.pushProgress(maintenanceRequest.dialog, maintenanceRequest.message)
        maintenanceRequest.dialog.singleShot(maintenanceRequest.delay, maintenanceRequest.finish)
        return true
    }

    // Takes off the progress page at once, then the dialog and anything still above it with the
    // stack's transition, and shows the success page on the page that opened the dialog. Esc may
    // have closed the progress page meanwhile, or the power key put the shutdown choice on top.
    function finish() {
        var dialog = maintenanceRequest.dialog
        var stack = dialog.stackView
        // The pop below takes this request's dialog, and may take its QML context with it at once
        // (a busy stack): the push after it goes through the navigation object taken here.
        var navigation = Navigation
        if (maintenanceRequest.progressPage !== null && stack.currentItem === maintenanceRequest.progressPage)
            navigation.popPage(stack, null, StackView.Immediate)
        var below = dialog.StackView.index > 0 ? stack.get(dialog.StackView.index - 1) : null
        if (below !== null)
            navigation.popPage(stack, below)
        navigation.pushPage(stack, "qrc:/src/controls/OperationSucceed.qml")
    }
}
