import QtQuick 2.9
import "../../style"

// A page holding one ring of pages (ItemPathView) and its place on the page stack.
Rectangle {
    id: subItemView

    property StackView stackView: null
    readonly property int menuTypeMain: 0
    readonly property int menuTypeSub: 1
    property int menuType: subItemView.menuTypeSub
    property int currentIndex: -1
    property var itemList: []
    // The ring's labels by ring index, for the pages' titles.
    readonly property var ringLabels: itemPathView.ringLabels
    // True once every page of the ring exists (the page in view comes first, the others right
    // after the first frame).
    readonly property alias pagesLoaded: itemPathView.pagesLoaded

    objectName: "subItem"
    color: UIStyle.colorBackground

    onCurrentIndexChanged: {
        if (itemPathView.currentIndex !== subItemView.currentIndex)
            itemPathView.currentIndex = subItemView.currentIndex
    }

    ItemPathView {
        id: itemPathView

        anchors.fill: parent
        ring: subItemView
        stackView: subItemView.stackView
        menuType: subItemView.menuType
        itemList: subItemView.itemList
        currentIndex: subItemView.currentIndex

        onCurrentIndexChanged: {
            if (subItemView.currentIndex !== itemPathView.currentIndex)
                subItemView.currentIndex = itemPathView.currentIndex
        }
    }
}
