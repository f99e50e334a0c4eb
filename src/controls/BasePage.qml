import QtQuick 2.9
import "../style"

// The page every ring page and most information pages derive from: a black 400 x 240 area with
// the page's list state and, when given, a content component filling it.
Rectangle {
    id: basePage

    property Component contentItem: null
    property var itemListAll: []
    property int currentIndex: 0
    // The ring that shows this page (its stackView, currentIndex and singleShot); null for a page
    // pushed onto the stack.
    property Item ring: null
    // The ring index of a ring page; -1 for a pushed page.
    property int ringIndex: -1
    // The window's page stack: a ring page has the ring's, a pushed page gets it with the push.
    property StackView stackView: basePage.ring !== null ? basePage.ring.stackView : null
    // True while the page is on screen: a ring page at the ring's current place on a ring that is
    // not covered by a pushed page, a pushed page on top of the stack. A page whose handlers only
    // rewrite what it shows may skip that work while this is false, and must bring everything up
    // to date in onShownChanged when it turns true (docs/ui.md).
    readonly property bool shown: basePage.visible

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    Loader {
        id: contentLoader

        anchors.fill: parent
        active: basePage.contentItem !== null
        sourceComponent: basePage.contentItem
    }
}
