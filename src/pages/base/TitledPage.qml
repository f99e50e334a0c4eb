import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../../controls"
import "../../style"

// A page with the satellite title bar at its top, fed by the page's own status model.
BasePage {
    id: titledPage

    property alias titleText: titleBar.titleText
    property alias isEdit: titleBar.isEdit
    property alias statusInterval: statusCheck.interval
    readonly property alias statusCheck: statusCheck

    GNSS10.MainPageStatusCheck {
        id: statusCheck

        interval: 500

        onSvUStatusChanged: titleBar.satUsed = statusCheck.svNumInUse
        onSvStatusChanged: titleBar.satAll = statusCheck.svNum
    }

    TitleSatellite {
        id: titleBar

        objectName: "titleBar"
    }
}
