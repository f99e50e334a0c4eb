import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "RingChoices.js" as RingChoices
import "../base"
import "../../controls"
import "../../style"

// Ring page 2: the data link wheel over the links the receiver offers. Enter sets the highlighted
// link at once and opens its settings page (radio, cellular network, Wi-Fi), or goes back home for
// a link without settings. The list is read again a moment after the ring leaves the page.
TitledPage {
    id: dataLinkView

    // The data links the page knows, in the order it shows them, by DataLink code.
    property var itemListDefault: [
        { "index": GNSS10.DeviceController.DATALINK_RADIO, "label": qsTr("内置电台"), "icon": "qrc:/res/icons/uhf.png",
          "subItemPage": "qrc:/src/pages/settings/RadioSettings.qml", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_MOBILE, "label": qsTr("移动网络"), "icon": "qrc:/res/icons/network.png",
          "subItemPage": "qrc:/src/pages/settings/MobileNetSettings.qml", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_EXT, "label": qsTr("外挂电台"), "icon": "qrc:/res/icons/ext.png",
          "subItemPage": "", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_BLUETOOTH, "label": qsTr("手簿网络"), "icon": "qrc:/res/icons/btdatalink.png",
          "subItemPage": "", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_WIFI, "label": qsTr("无线网络"), "icon": "qrc:/res/icons/wifidatalink.png",
          "subItemPage": "qrc:/src/pages/settings/WifiSettings.qml", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_DOUBLE, "label": qsTr("双发射"), "icon": "qrc:/res/icons/dauldatalink.png",
          "subItemPage": "", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_ETHERNET, "label": qsTr("以太网"), "icon": "qrc:/res/icons/ethernet.png",
          "subItemPage": "", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_RADIOMOBILE, "label": qsTr("星链"), "icon": "qrc:/res/icons/slink.png",
          "subItemPage": "", "visible": false },
        { "index": GNSS10.DeviceController.DATALINK_NONE, "label": qsTr("无数据链"), "icon": "qrc:/res/icons/nodatalink.png",
          "subItemPage": "", "visible": false }
    ]

    // The offered links in the page's own order; the highlight on the receiver's current link, or
    // where it was when that link is not offered.
    function refreshDataLink() {
        var list = RingChoices.offeredInTableOrder(dataLinkView.itemListDefault, device.getDataLinkAvailab())
        var position = RingChoices.positionOf(list, device.getDataLink(), dataLinkView.currentIndex)
        // The wheel is rebuilt only when the offer really changed.
        if (!RingChoices.sameChoices(list, dataLinkView.itemListAll))
            dataLinkView.itemListAll = list
        dataLinkView.currentIndex = position
        return list
    }

    function choose() {
        var choice = dataLinkView.itemListAll[dataLinkView.currentIndex]
        if (choice === undefined)
            return
        device.setDataLink(choice.index)
        if (choice.subItemPage !== "")
            Navigation.pushPage(dataLinkView.stackView, choice.subItemPage)
        else
            dataLinkView.ring.currentIndex = 0
    }

    // From the first key on, every push and pop of the stack is immediate.
    function useImmediateTransitions() {
        var stack = dataLinkView.stackView
        if (stack === null || (stack.pushEnter === immediatePushEnter && stack.pushExit === immediatePushExit
                               && stack.popEnter === immediatePopEnter && stack.popExit === immediatePopExit))
            return
        stack.pushEnter = immediatePushEnter
        stack.pushExit = immediatePushExit
        stack.popEnter = immediatePopEnter
        stack.popExit = immediatePopExit
    }

    objectName: "dataLinkView"
    ringIndex: Navigation.pageTypeLinkSet - 2
    titleText: dataLinkView.ring !== null ? dataLinkView.ring.ringLabels[dataLinkView.ringIndex] : ""

    Component.onCompleted: dataLinkView.refreshDataLink()
    // New labels (a language switch) give new choices.
    onItemListDefaultChanged: dataLinkView.refreshDataLink()

    ItemSettingView {
        id: dataLinkWheel

        objectName: "dataLinkWheel"
        anchors.fill: parent
        // It lies over the whole page: see-through, so that the title bar shows.
        color: UIStyle.colorTransparent
        itemList: dataLinkView.itemListAll
        index: dataLinkView.currentIndex
    }

    UpDownArrow {
        objectName: "dataLinkArrows"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 78
        isUpMore: true
        isDownMore: true
    }

    Transition {
        id: immediatePushEnter

        objectName: "immediatePushEnter"

        XAnimator { duration: 0; easing.type: Easing.OutCubic }
    }

    Transition {
        id: immediatePushExit

        objectName: "immediatePushExit"

        XAnimator { duration: 0; easing.type: Easing.OutCubic }
    }

    Transition {
        id: immediatePopEnter

        objectName: "immediatePopEnter"

        XAnimator { duration: 0; easing.type: Easing.OutCubic }
    }

    Transition {
        id: immediatePopExit

        objectName: "immediatePopExit"

        XAnimator { duration: 0; easing.type: Easing.OutCubic }
    }

    PageKeys {
        page: dataLinkView
        // Every key sets the transitions, whichever page is in front.
        always: true

        onKeyPressed: {
            dataLinkView.useImmediateTransitions()
            if (!Navigation.isInFront(dataLinkView))
                return
            var count = dataLinkView.itemListAll.length
            switch (key) {
            case GNSS10.DeviceController.KEY_PRESS_DOWN:
                dataLinkView.currentIndex = RingChoices.step(dataLinkView.currentIndex, 1, count)
                break
            case GNSS10.DeviceController.KEY_PRESS_UP:
                dataLinkView.currentIndex = RingChoices.step(dataLinkView.currentIndex, -1, count)
                break
            case GNSS10.DeviceController.KEY_PRESS_ENTER:
                dataLinkView.choose()
                device.keyPressIndex = GNSS10.DeviceController.KEY_PRESS_NONE
                break
            case GNSS10.DeviceController.KEY_PRESS_LEFT:
            case GNSS10.DeviceController.KEY_PRESS_RIGHT:
                dataLinkView.ring.singleShot(200, dataLinkView.refreshDataLink)
                break
            default:
                break
            }
        }
    }
}
