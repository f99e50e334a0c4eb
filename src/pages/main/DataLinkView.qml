import QtQuick 2.9
import "../base"
import "../../style"

// Ring page 2: its title bar; the choices of the page are not built yet.
TitledPage {
    id: dataLinkView

    objectName: "dataLinkView"
    ringIndex: UIStyle.pageTypeLinkSet - 2
    titleText: dataLinkView.ring !== null ? dataLinkView.ring.ringLabels[dataLinkView.ringIndex] : ""
}
