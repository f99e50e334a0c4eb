import QtQuick 2.9
import QtQuick.Controls 2.2
import "../style"

// The page every ring page and most information pages derive from: a black 400 x 240 area with
// the page's list state and, when given, a content component filling it.
Rectangle {
    id: basePage

    property bool showIndicator: true
    property bool showLRArrow: true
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

    // True while this page is the one the user sees (UIStyle.isInFront).
    function isInFront() {
        return UIStyle.isInFront(basePage)
    }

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
