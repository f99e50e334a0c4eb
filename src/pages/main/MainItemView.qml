import QtQuick 2.9
import "../base"
import "../../style"

// The stack's first page: the home ring of six pages, with the home screen at index 0.
SubItemView {
    id: mainItemView

    // Runs functor once, msec milliseconds from now, on a timer of this page; returns the timer.
    function singleShot(msec, functor) {
        return Navigation.singleShot(mainItemView, msec, functor)
    }

    objectName: "MainItemView"
    width: UIStyle.width
    height: UIStyle.height
    menuType: mainItemView.menuTypeMain
    currentIndex: 0
    itemList: [
        { "type": Navigation.pageTypeMain, "label": "" },
        { "type": Navigation.pageTypeModeSet, "label": qsTr("工作模式设置") },
        { "type": Navigation.pageTypeLinkSet, "label": qsTr("数据链设置") },
        { "type": Navigation.pageTypeSysSet, "label": qsTr("系统配置") },
        { "type": Navigation.pageTypeEthInfo, "label": qsTr("以太网信息") },
        { "type": Navigation.pageTypeStatus, "label": qsTr("主机状态") }
    ]
}
