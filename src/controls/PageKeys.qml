import QtQuick 2.9
import "../style"

// The key handler every page holds: it listens to the device's keys and hands each one on as
// keyPressed(key), but only while `page` is the page in front (Navigation.isInFront), so that a key
// reaches one page. A confirmation sets `underOwnProgress` to go on answering while the progress
// page of its own request is in front; `always` hands on every key (a page that acts on keys
// wherever the operator is, and tests itself whether it is in front).
QtObject {
    id: pageKeys

    // The page whose keys these are: it, its stackView, ring and ringIndex decide whether it is in
    // front.
    property Item page: null
    property bool underOwnProgress: false
    property bool always: false
    // False keeps the handler off the device's signal (a page that is not ready for keys yet).
    property bool enabled: true
    readonly property Connections connection: Connections {
        target: pageKeys.enabled ? device : null

        function onKeyStatusChanged() {
            if (!pageKeys.always && !Navigation.isInFront(pageKeys.page)
                    && !(pageKeys.underOwnProgress && Navigation.showsProgressOf(pageKeys.page)))
                return
            pageKeys.keyPressed(device.keyPressIndex)
        }
    }

    // A key for the page, with its DeviceController.enKeyStatus value.
    signal keyPressed(int key)
}
