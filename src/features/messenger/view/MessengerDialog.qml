import QtQuick
import QtQuick.Controls
import Halvory

// A modal dialog of the messenger over the window. It closes when the
// selected organization changes: its actions would reach the other server
// with this one's ids.
ThemedDialog {
    id: dialog
    property double openedOrganizationId: -1
    // The window's layout class, as the opener takes it.
    readonly property int layout: App.screenSize(parent ? parent.width : 0)
    readonly property bool wideLayout: layout < 3

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: openedOrganizationId = App.selectedOrganizationId

    Connections {
        target: App
        function onSelectedOrganizationIdChanged() {
            if (dialog.visible && App.selectedOrganizationId !== dialog.openedOrganizationId)
                dialog.close()
        }
    }
}
