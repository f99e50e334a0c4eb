import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"

// A page with the satellite title bar at its top, fed by the page's own status model. The page
// shows no data arrow, so its model leaves the receiver's data flag to the home screen's.
BasePage {
    id: titledPage

    property alias titleText: titleBar.titleText
    property alias isEdit: titleBar.isEdit
    property alias statusInterval: statusCheck.interval
    readonly property alias statusCheck: statusCheck

    GNSS10.MainPageStatusCheck {
        id: statusCheck

        interval: 500
        // Out of view the model rests; it checks at once when the page is shown again (the title
        // bar then shows its counts).
        active: titledPage.shown
        showsDataArrow: false

        onSvUStatusChanged: titleBar.satUsed = statusCheck.svNumInUse
        onSvStatusChanged: titleBar.satAll = statusCheck.svNum
    }

    TitleSatellite {
        id: titleBar

        objectName: "titleBar"
    }
}
