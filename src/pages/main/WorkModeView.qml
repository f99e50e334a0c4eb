import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "RingChoices.js" as RingChoices
import "../base"
import "../../controls"
import "../../style"

// Ring page 1: the work mode wheel. Enter sets the highlighted mode and moves on to the data link
// page (back home for static mode, which has no data link); leaving the page puts the highlight
// back on the receiver's mode.
TitledPage {
    id: workModeView

    // The work modes the page knows, by WorkMode code.
    property var itemListDefault: [
        { "index": GNSS10.DeviceController.WORKMODE_ROVE, "label": qsTr("移动站模式"), "icon": "qrc:/res/icons/rover.png" },
        { "index": GNSS10.DeviceController.WORKMODE_BASE, "label": qsTr("基准站模式"), "icon": "qrc:/res/icons/base.png" },
        { "index": GNSS10.DeviceController.WORKMODE_STATIC, "label": qsTr("静态模式"), "icon": "qrc:/res/icons/static.png" }
    ]

    // The receiver's work modes in its own order, the highlight on its current mode.
    function initPage() {
        var list = RingChoices.choicesInListOrder(workModeView.itemListDefault, device.getWorkModeAvailab())
        workModeView.currentIndex = RingChoices.positionOf(list, device.getWorkMode(), 0)
        workModeView.itemListAll = list
        return list
    }

    // The highlight back on the receiver's current mode.
    function initIndex() {
        workModeView.currentIndex = RingChoices.positionOf(workModeView.itemListAll, device.getWorkMode(), 0)
    }

    function choose() {
        var choice = workModeView.itemListAll[workModeView.currentIndex]
        if (choice === undefined)
            return
        device.setWorkMode(choice.index)
        // Static mode has no data link to set: back to the home screen instead.
        if (choice.index === GNSS10.DeviceController.WORKMODE_STATIC)
            workModeView.ring.currentIndex = workModeView.ringIndex - 1
        else
            workModeView.ring.currentIndex = workModeView.ringIndex + 1
    }

    objectName: "workModeView"
    ringIndex: Navigation.pageTypeModeSet - 2
    titleText: workModeView.ring !== null ? workModeView.ring.ringLabels[workModeView.ringIndex] : ""

    Component.onCompleted: workModeView.initPage()
    // New labels (a language switch) give new choices; the wheel takes them where it stands.
    onItemListDefaultChanged: workModeView.itemListAll = RingChoices.choicesInListOrder(
                                  workModeView.itemListDefault, device.getWorkModeAvailab())

    ItemSettingView {
        id: workModeWheel

        objectName: "workModeWheel"
        anchors.fill: parent
        // It lies over the whole page: see-through, so that the title bar shows.
        color: UIStyle.colorTransparent
        itemList: workModeView.itemListAll
        index: workModeView.currentIndex
    }

    UpDownArrow {
        objectName: "workModeArrows"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 78
        isUpMore: true
        isDownMore: true
    }

    PageKeys {
        page: workModeView

        onKeyPressed: {
            var count = workModeView.itemListAll.length
            switch (key) {
            case GNSS10.DeviceController.KEY_PRESS_DOWN:
                workModeView.currentIndex = RingChoices.step(workModeView.currentIndex, 1, count)
                break
            case GNSS10.DeviceController.KEY_PRESS_UP:
                workModeView.currentIndex = RingChoices.step(workModeView.currentIndex, -1, count)
                break
            case GNSS10.DeviceController.KEY_PRESS_ENTER:
                workModeView.choose()
                // The ring has moved: no later handler may take this key for the page now in front.
                device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
                break
            case GNSS10.DeviceController.KEY_PRESS_ESC:
            case GNSS10.DeviceController.KEY_PRESS_LEFT:
            case GNSS10.DeviceController.KEY_PRESS_RIGHT:
                // The ring leaves the page with this key; an unconfirmed highlight is dropped.
                workModeView.ring.singleShot(200, workModeView.initIndex)
                break
            default:
                break
            }
        }
    }
}
