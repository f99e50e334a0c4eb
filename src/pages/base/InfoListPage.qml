import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"

// A read-only list page: a title bar with the satellite counts and four rows of label and value
// that scroll through the page's entries with Up and Down. Once a second, and before each key the
// page handles, it asks for fresh values (refreshRequested) and rewrites the rows.
TitledPage {
    id: infoListPage

    // Entries { label, detail, suffix, icon } in display order; the page fills it.
    property var pathInfoItemList: []
    readonly property int rowCount: 4

    // The page reads its device values into pathInfoItemList.
    signal refreshRequested()
    // A key the list itself does not use (not Up or Down), while the page is in front.
    signal keyPressed(int key)

    function refreshAll() {
        var list = infoListPage.pathInfoItemList
        if (list.length < infoListPage.rowCount + 1 && infoListPage.currentIndex !== 0) {
            infoListPage.currentIndex = 0
            return // the index change rewrites the rows
        }
        for (var k = 0; k < infoListPage.rowCount; ++k) {
            var row = rowRepeater.itemAt(k)
            var entry = list[infoListPage.currentIndex + k]
            row.label = entry ? entry.label : ""
            row.detail = entry && entry.detail !== undefined ? String(entry.detail) : ""
            row.suffix = entry && entry.suffix ? entry.suffix : ""
            row.icon = entry && entry.icon ? entry.icon : ""
        }
        scrollArrow.visible = list.length > infoListPage.rowCount
        scrollArrow.isUpMore = infoListPage.currentIndex > 0
        scrollArrow.isDownMore = infoListPage.currentIndex + infoListPage.rowCount < list.length
    }

    function scrollDown() {
        if (infoListPage.pathInfoItemList.length > infoListPage.currentIndex + infoListPage.rowCount)
            infoListPage.currentIndex += 1
    }

    function scrollUp() {
        if (infoListPage.currentIndex > 0)
            infoListPage.currentIndex -= 1
    }

    function refresh() {
        infoListPage.refreshRequested()
        infoListPage.refreshAll()
    }

    statusInterval: 250

    onCurrentIndexChanged: infoListPage.refreshAll()
    Component.onCompleted: infoListPage.refresh()

    Connections {
        target: infoListPage.statusCheck

        function onTimeStringChanged() {
            infoListPage.refresh()
        }
    }

    PageKeys {
        page: infoListPage

        onKeyPressed: {
            infoListPage.refreshRequested()
            switch (key) {
            case GNSS10.DeviceController.KEY_PRESS_DOWN:
                infoListPage.scrollDown()
                break
            case GNSS10.DeviceController.KEY_PRESS_UP:
                infoListPage.scrollUp()
                break
            default:
                infoListPage.keyPressed(key)
                break
            }
        }
    }

    Repeater {
        id: rowRepeater

        model: infoListPage.rowCount

        InfoRow {
            objectName: "infoRow" + index
            x: 15
            y: 64 + index * 36
        }
    }

    UpDownArrow {
        id: scrollArrow

        objectName: "scrollArrow"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 78
        visible: false
    }
}
