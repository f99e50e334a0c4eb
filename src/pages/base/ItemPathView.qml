import QtQuick 2.9
import QtQuick.Templates 2.2 as T
import Quarvelin.Quick.Controls 1.0 as GNSS01
import "../../controls"
import "../../style"

// A horizontal ring of window-sized pages moved through with Left and Right (wrapping at both
// ends), with dots that show where the ring stands. On the home ring it also opens the pages that
// the home screen's keys lead to.
Rectangle {
    id: itemPathView

    property Item ring: null
    property StackView stackView: null
    property int menuType: 1
    property var itemList: []
    property int currentIndex: 0
    // The labels of the entries by ring index.
    property var ringLabels: []
    readonly property alias pathViewModel: pathViewModel
    readonly property alias pathView: id_PathView
    // Set once the ring's pages exist: the ring then connects to the keys after them, so that each
    // page sees a key while it is still in view, before the ring moves away from it.
    property bool pagesLoaded: false
    // The page in view is created with the ring; the others once the first frame is on screen, so
    // that the first picture does not wait for pages nobody sees yet.
    property bool allPagesWanted: false

    signal currentItemChanged()

    // Copies the entries into the model. Entries whose place already exists are updated in place,
    // so that new labels (after a language switch) leave the ring where it stands.
    function fillModel(list) {
        var labels = []
        if (pathViewModel.count !== list.length)
            pathViewModel.clear()
        for (var i = 0; i < list.length; ++i) {
            var entry = { "index": i, "type": list[i].type, "label": list[i].label }
            if (i < pathViewModel.count)
                pathViewModel.set(i, entry)
            else
                pathViewModel.append(entry)
            labels.push(list[i].label)
        }
        itemPathView.ringLabels = labels
    }

    function entryType(index) {
        if (index < 0 || index >= pathViewModel.count)
            return Navigation.pageTypeNone
        return pathViewModel.get(index).type
    }

    function pushPage(url) {
        Navigation.pushPage(itemPathView.stackView, url)
    }

    function loadAllPages() {
        if (itemPathView.pagesLoaded)
            return
        itemPathView.allPagesWanted = true
        itemPathView.pagesLoaded = true
    }

    // A key while the ring is the stack's current page.
    function handleKey(key) {
        switch (key) {
        case GNSS01.DeviceController.KEY_PRESS_LEFT:
            // In static mode there is no data link to set: the ring passes over it.
            if (device.getWorkMode() == 48 && id_PathView.currentIndex === 3) {
                console.log("sys 1id_PathView.currentIndex ", id_PathView.currentIndex)
                id_PathView.decrementCurrentIndex()
            }
            id_PathView.decrementCurrentIndex()
            break
        case GNSS01.DeviceController.KEY_PRESS_RIGHT:
            if (device.getWorkMode() == 48 && id_PathView.currentIndex === 1)
                id_PathView.incrementCurrentIndex()
            id_PathView.incrementCurrentIndex()
            break
        case GNSS01.DeviceController.KEY_PRESS_ESC:
            id_PathView.currentIndex = 0
            break
        case GNSS01.DeviceController.KEY_PRESS_ENTER:
            if (id_PathView.currentIndex === 0)
                itemPathView.pushPage("qrc:/src/pages/settings/MainSettings.qml")
            break
        case GNSS01.DeviceController.KEY_PRESS_UP:
            if (id_PathView.currentIndex === 0 && !device.getSafeFlag())
                itemPathView.pushPage("qrc:/src/pages/main/PositionPage.qml")
            break
        case GNSS01.DeviceController.KEY_PRESS_DOWN:
            if (id_PathView.currentIndex === 0)
                itemPathView.pushPage("qrc:/src/pages/main/SystemInfoPage.qml")
            break
        default:
            break
        }
    }

    // The ring is disabled while it follows a move: that also ends a touch drag at the page it
    // has reached, so that one swipe moves the ring by one page.
    function syncRingPosition() {
        itemPathView.enabled = false
        if (itemPathView.currentIndex !== id_PathView.currentIndex)
            itemPathView.currentIndex = id_PathView.currentIndex
        var type = itemPathView.entryType(id_PathView.currentIndex)
        id_PageIndicator.visible = type !== Navigation.pageTypeMain && type !== Navigation.pageTypeStatus
                && itemPathView.menuType === 0
        id_PageIndicator.currentIndex = id_PathView.currentIndex
        itemPathView.currentItemChanged()
        itemPathView.enabled = true
    }

    color: UIStyle.colorBackground

    onItemListChanged: itemPathView.fillModel(itemPathView.itemList)
    onCurrentIndexChanged: {
        if (id_PathView.currentIndex !== itemPathView.currentIndex)
            id_PathView.currentIndex = itemPathView.currentIndex
    }
    Component.onCompleted: {
        itemPathView.fillModel(itemPathView.itemList)
        id_PathView.currentIndex = itemPathView.currentIndex
        itemPathView.syncRingPosition()
    }

    ListModel {
        id: pathViewModel
    }

    PathView {
        id: id_PathView

        objectName: "ringPathView"
        anchors.fill: parent
        model: pathViewModel
        snapMode: PathView.SnapOneItem
        highlightRangeMode: PathView.StrictlyEnforceRange
        preferredHighlightBegin: id_PathView.count > 0 ? 1 / id_PathView.count : 0
        preferredHighlightEnd: id_PathView.preferredHighlightBegin
        highlightMoveDuration: 0
        interactive: id_PathView.count >= 2

        path: Path {
            startX: id_PathView.count < 2 ? id_PathView.width / 2 : -id_PathView.width / 2
            startY: id_PathView.height / 2

            PathLine {
                x: id_PathView.path.startX + id_PathView.width * Math.max(id_PathView.count, 1)
                y: id_PathView.height / 2
            }
        }

        delegate: ItemPathItemView {
            objectName: "ringPlace" + model.index
            ring: itemPathView.ring
            pageType: model.type
            pageWanted: PathView.isCurrentItem || itemPathView.allPagesWanted
            // Only the page in view is drawn; the others keep running underneath. They are disabled
            // too, so that the ring's own disabling while it moves does not walk through every
            // item of every page (they take no input out of view anyway).
            visible: PathView.isCurrentItem
            enabled: PathView.isCurrentItem
        }

        onCurrentItemChanged: itemPathView.syncRingPosition()
    }

    PageIndicator {
        id: id_PageIndicator

        objectName: "ringPageIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: itemPathView.menuType === 0 ? parent.bottom : undefined
        anchors.bottomMargin: 10
        anchors.top: itemPathView.menuType === 0 ? undefined : parent.top
        anchors.topMargin: 10
        count: pathViewModel.count > 0 ? pathViewModel.count : 2
        currentIndex: 0
    }

    Connections {
        target: itemPathView.pagesLoaded ? null : itemPathView.T.ApplicationWindow.window

        function onFrameSwapped() {
            Qt.callLater(itemPathView.loadAllPages)
        }
    }

    // A key before the other pages exist: they are created first, then the ring acts. Only the
    // ring can take the key then (the page in view is the only page, and pages act in view only).
    Connections {
        target: itemPathView.pagesLoaded ? null : device

        function onKeyStatusChanged() {
            itemPathView.loadAllPages()
            if (Navigation.isInFront(itemPathView.ring))
                itemPathView.handleKey(device.keyPressIndex)
        }
    }

    // Connected once the pages exist, after theirs (see pagesLoaded).
    PageKeys {
        page: itemPathView.ring
        enabled: itemPathView.pagesLoaded

        onKeyPressed: itemPathView.handleKey(key)
    }
}
