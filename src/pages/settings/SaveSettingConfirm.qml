import QtQuick 2.9
import Quarvelin.Quick.Controls 1.0 as GNSS10
import "../base"
import "../../style"

// Asks whether to save a setting page. Either button returns the stack to its first page (the
// ring); OK first calls the page's confirmFunction and afterwards switches the language when
// languageConfig names one.
WarningInfoView {
    id: saveSettingConfirm

    // The function that saves the page's settings.
    property var confirmFunction: null
    // A Language code to switch to once saved; 0 for none.
    property int languageConfig: 0

    // Back to the ring; the key that closed the dialog is used up.
    function returnToFirstPage() {
        var stack = saveSettingConfirm.stackView
        Navigation.popPage(stack, stack ? stack.initialItem : null)
    }

    objectName: "saveSettingConfirm"
    infomation: qsTr("是否保存配置？")

    onLeftButtonClicked: saveSettingConfirm.returnToFirstPage()
    onRightButtonClicked: {
        if (typeof saveSettingConfirm.confirmFunction === "function")
            saveSettingConfirm.confirmFunction()
        // Nothing of this page runs after the pop but what is taken here.
        var application = app
        var language = saveSettingConfirm.languageConfig
        saveSettingConfirm.returnToFirstPage()
        if (language > 0)
            application.setLanguageType(language)
    }
}
