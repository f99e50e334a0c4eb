pragma Singleton
import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "."

// How the pages move: the one page stack they all push onto (set by the main window once it is
// complete), the places of the home ring, the test of which page is in front, the one push and the
// one pop, and the pages' one-shot timers.
QtObject {
    id: navigation

    property StackView stackView: null

    // The places of the home ring (MainItemView) by the page each one loads (ItemPathItemView); a
    // ring page's ringIndex is its type less pageTypeMain.
    readonly property int pageTypeNone: 0
    readonly property int pageTypeMain: 2
    readonly property int pageTypeModeSet: 3
    readonly property int pageTypeLinkSet: 4
    readonly property int pageTypeSysSet: 5
    readonly property int pageTypeEthInfo: 6
    readonly property int pageTypeStatus: 7

    // True while `page` is the page the operator sees. A ring page (one with a `ring`) is in front
    // while the ring is the stack's current page and stands at the page's `ringIndex`; any other
    // page while it is itself the stack's current page (another page of the same objectName is
    // not it). The stack is the page's own `stackView`, else the window's (frontPageOf).
    function isInFront(page) {
        var front = navigation.frontPageOf(page)
        if (!front)
            return false
        if (page.ring)
            return front.objectName === "MainItemView" && page.ring.currentIndex === page.ringIndex
        return front === page
    }

    // True while the page in front is a progress page that `page` pushed (pushProgress): the
    // confirmation that made a request goes on answering keys from under it, and only then.
    function showsProgressOf(page) {
        var front = navigation.frontPageOf(page)
        return !!front && front.requestedBy === page
    }

    // The current page of the stack `page` lives in (its own `stackView`, else the window's); null
    // without a page, a stack or a current page.
    function frontPageOf(page) {
        if (!page)
            return null
        var stack = page.stackView ? page.stackView : navigation.stackView
        return stack && stack.currentItem ? stack.currentItem : null
    }

    // The one way a page leaves the stack: the key that closed it is used up first (no later
    // handler takes it for the page then in front, and neither its repeats nor a double press of it
    // reach that page: app.spendKey, which spends nothing when a timer pops), and the pop comes
    // last. When the stack is still busy (keys faster than the transitions) it ends everything at
    // once and drops the leaving page's QML context before pop() returns: the caller then runs
    // nothing of its own after this call (take what it still needs, such as `app`, beforehand).
    // With `item` the stack pops down to that page; `operation` (StackView.Immediate, ...)
    // overrides the transition.
    function popPage(stack, item, operation) {
        app.spendKey()
        if (device.keyPressIndex !== GNSS10.DeviceController.KEY_PRESS_NONE)
            device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
        if (!stack)
            return
        if (item && operation !== undefined)
            stack.pop(item, operation)
        else if (item)
            stack.pop(item)
        else if (operation !== undefined)
            stack.pop(operation)
        else
            stack.pop()
    }

    // The one way a page is pushed: the page at `url` goes onto `stack` with `properties` (the
    // `stackView` property is added when missing), and the key that led here is consumed so that
    // no later handler takes it for the new page. A page that cannot be created leaves the stack as
    // it was and says so in one warning with the URL and the reason. Returns the new page, or null.
    function pushPage(stack, url, properties) {
        device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
        var target = String(url)
        if (!stack) {
            console.warn("Cannot open the page " + target + ": there is no page stack")
            return null
        }
        // Loading the document first keeps a broken page off the stack: StackView would keep an
        // empty entry for it that can never be left. The loaded type is cached, so the push
        // below does not load it again.
        var component = Qt.createComponent(target)
        if (component.status !== Component.Ready) {
            var reason = component.status === Component.Error
                    ? component.errorString().trim().replace(/\n/g, "; ")
                    : "the document is not loaded yet"
            console.warn("Cannot open the page " + target + ": " + reason)
            component.destroy()
            return null
        }
        component.destroy()
        var map = {}
        if (properties) {
            for (var name in properties)
                map[name] = properties[name]
        }
        if (map.stackView === undefined)
            map.stackView = stack
        var depth = stack.depth
        var before = stack.currentItem
        var page = stack.push(target, map)
        if (!page || page === before || stack.currentItem !== page || stack.depth !== depth + 1) {
            // The document loaded but its page could not be made: take the empty entry off again.
            while (stack.depth > depth)
                stack.pop(StackView.Immediate)
            console.warn("Cannot open the page " + target + ": its page could not be created")
            return null
        }
        return page
    }

    // Shows the progress page of a request that the confirmation `dialog` made, with `message`.
    // The dialog stays under it and goes on answering keys while it is in front (showsProgressOf).
    // Returns the progress page, or null.
    function pushProgress(dialog, message) {
        return navigation.pushPage(dialog.stackView, "qrc:/src/pages/base/OperationInProgress.qml",
                                   { "message": message, "requestedBy": dialog })
    }

    // Runs functor once, msec milliseconds from now, on a timer that belongs to `owner` (it dies
    // with the owner and destroys itself once it has fired); returns the timer. The pages'
    // singleShot functions are this one.
    function singleShot(owner, msec, functor) {
        var timer = navigation.singleShotTimer.createObject(owner, { "interval": msec })
        timer.triggered.connect(function() {
            functor()
            timer.destroy()
        })
        timer.start()
        return timer
    }

    readonly property Component singleShotTimer: Component {
        Timer {
            repeat: false
        }
    }
}
