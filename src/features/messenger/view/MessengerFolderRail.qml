pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The wide layout's folder column: one entry per folder, the add button
// under the last.
Item {
    id: rail
    objectName: "folderRail"
    required property FolderListModel folders
    signal folderChosen(int index)
    signal createFolderRequested()
    signal editFolderRequested(int index)
    signal orderPinningRequested(int index)
    signal deleteFolderRequested(int index)
    implicitWidth: 60

    // Qt 6.4 does not create a ListView's header or footer declared in a
    // file bound with ComponentBehavior: the add button sits under the list.
    ListView {
        id: list
        width: parent.width
        height: Math.min(contentHeight, parent.height - addButton.height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: null
        model: rail.folders
        delegate: FolderItem {
            width: list.width
            wideLayout: true
            onChosen: index => rail.folderChosen(index)
            onEditRequested: index => rail.editFolderRequested(index)
            onOrderPinningRequested: index => rail.orderPinningRequested(index)
            onDeleteRequested: index => rail.deleteFolderRequested(index)
        }
    }
    ToolButton {
        id: addButton
        objectName: "addFolderButton"
        anchors.top: list.bottom
        width: parent.width
        icon.source: App.icon("add", Theme.colors.tertiaryText)
        onClicked: rail.createFolderRequested()
    }
}
