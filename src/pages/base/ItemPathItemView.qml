import QtQuick 2.9
import "../../style"

// One place of the ring: a window-sized area that loads the page of its entry's type.
Rectangle {
    id: itemPathItemView

    property Item ring: null
    property int pageType: Navigation.pageTypeNone
    // The page is created once this is true (the ring creates the page in view first and the
    // others right after the first frame) and then lives as long as its place.
    property bool pageWanted: true
    readonly property Item page: pageLoader.item

    function loadPage() {
        if (!itemPathItemView.pageWanted || pageLoader.source != "")
            return
        var url = itemPathItemView.pageUrl(itemPathItemView.pageType)
        if (url !== "")
            pageLoader.setSource(url, { "ring": itemPathItemView.ring })
    }

    function pageUrl(type) {
        switch (type) {
        case Navigation.pageTypeMain:
            return "qrc:/src/pages/main/MainPage.qml"
        case Navigation.pageTypeModeSet:
            return "qrc:/src/pages/main/WorkModeView.qml"
        case Navigation.pageTypeLinkSet:
            return "qrc:/src/pages/main/DataLinkView.qml"
        case Navigation.pageTypeSysSet:
            return "qrc:/src/pages/main/SettingsView.qml"
        case Navigation.pageTypeEthInfo:
            return "qrc:/src/pages/main/EthernetInfoPage.qml"
        case Navigation.pageTypeStatus:
            return "qrc:/src/pages/main/StatusPage.qml"
        default:
            return ""
        }
    }

    width: UIStyle.width
    height: UIStyle.height
    color: UIStyle.colorBackground

    onPageWantedChanged: itemPathItemView.loadPage()
    Component.onCompleted: itemPathItemView.loadPage()

    Loader {
        id: pageLoader

        anchors.fill: parent
    }
}
