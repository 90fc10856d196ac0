pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The chat list's header: the title with the loading spinner, the save
// control of pin-order editing, the search row (collapsed while scrolled
// away) and, narrow, the back or drawer button and the folder tabs.
Column {
    id: bar
    objectName: "messengerAppBar"
    required property MessengerScreen screen
    required property FolderListModel folders
    property bool wideLayout: true
    property bool connecting: false
    property bool searchBarVisible: true
    property alias searchText: searchField.text
    signal searchChanged(string text)
    // Pressed at (x, y) in the anchor's coordinates: the menu opens there.
    signal createChatRequested(Item anchor, real x, real y)
    signal createFolderRequested()
    signal editFolderRequested(int index)
    signal deleteFolderRequested(int index)
    signal drawerRequested()

    readonly property string title: {
        if (connecting)
            return Texts.tr.connecting + "..."
        if (wideLayout)
            return bar.screen.selectedFolderIndex === 0 ? Texts.tr.messengerView.chatsAndChannels
                                                        : bar.screen.selectedFolderTitle
        if (bar.screen.isTopicsPaneOpen && bar.screen.hasSelection)
            return bar.screen.selectedChatTitle
        return Texts.tr.messenger
    }
    spacing: 0

    RowLayout {
        width: bar.width
        height: 48
        spacing: 4
        ToolButton {
            objectName: bar.screen.isTopicsPaneOpen ? "topicsBackButton" : "drawerButton"
            visible: !bar.wideLayout
            icon.source: App.icon(bar.screen.isTopicsPaneOpen ? "arrow_left" : "menu", Theme.colors.primary)
            onClicked: bar.screen.isTopicsPaneOpen ? bar.screen.closeTopicsPane(true) : bar.drawerRequested()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Row {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                // A position, not anchors: anchors switched off when the
                // layout changes leave the row where the other one put it.
                x: bar.wideLayout ? 12 : Math.max(0, (parent.width - titleRow.width) / 2)
                spacing: 8
                Label {
                    objectName: "messengerTitle"
                    width: Math.min(implicitWidth, 220)
                    textFormat: Text.PlainText
                    text: bar.title
                    elide: Text.ElideRight
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                // Older pages still loading, or the queue being registered (a
                // connection waiting out its back-off is not connecting). Our
                // ring: Material's pads itself away at this size.
                ProgressRing {
                    objectName: "messengerTitleSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: bar.screen.isLoading || bar.connecting
                    value: -1
                    implicitWidth: 16
                    implicitHeight: 16
                }
            }
        }
        ToolButton {
            id: narrowCreate
            objectName: "createChatButtonNarrow"
            visible: !bar.wideLayout
            icon.source: App.icon("edit_square", Theme.colors.primary)
            onPressed: bar.createChatRequested(narrowCreate, narrowCreate.pressX, narrowCreate.pressY)
        }
        BusyIndicator {
            visible: bar.screen.isPinnedOrderEditing && bar.screen.isSavingPinnedOrder
            running: visible
            implicitWidth: 20
            implicitHeight: 20
        }
        ToolButton {
            objectName: "savePinnedOrder"
            visible: bar.screen.isPinnedOrderEditing && !bar.screen.isSavingPinnedOrder
            icon.source: App.icon("check", "#26C038")
            onClicked: bar.screen.savePinnedOrder()
        }
    }

    // Collapsed to the animation's share of its height, and transparent while hidden.
    Item {
        id: searchRow
        objectName: "searchRow"
        property real value: bar.searchBarVisible ? 1 : 0
        Behavior on value { NumberAnimation { duration: 220; easing.type: bar.searchBarVisible ? Easing.OutCubic : Easing.InCubic } }
        width: bar.width
        height: Math.max(0, Math.min(1, value)) * 52
        clip: true
        opacity: bar.searchBarVisible ? value : 0
        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            spacing: 4
            ThemedTextField {
                id: searchField
                objectName: "chatSearchField"
                Layout.fillWidth: true
                placeholderText: Texts.tr.general.find
                onTextChanged: bar.searchChanged(text)
                rightPadding: 36
                leftPadding: bar.wideLayout ? Theme.inputHorizontalPadding : 38
                // Narrow: the search icon leads the field.
                Image {
                    objectName: "searchLeadingIcon"
                    visible: !bar.wideLayout
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize.width: 20
                    sourceSize.height: 20
                    source: App.icon("search", Theme.colors.secondaryText)
                }
                ToolButton {
                    objectName: "clearSearch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchField.text.length > 0 || bar.wideLayout
                    enabled: searchField.text.length > 0
                    icon.source: App.icon(searchField.text.length > 0 ? "close" : "search", Theme.colors.secondaryText)
                    onClicked: searchField.text = ""
                }
            }
            ToolButton {
                id: wideCreate
                objectName: "createChatButton"
                visible: bar.wideLayout
                icon.source: App.icon("new_window", Theme.colors.primary)
                onPressed: bar.createChatRequested(wideCreate, wideCreate.pressX, wideCreate.pressY)
            }
        }
    }

    // Narrow: the folder tabs, the add button right after the last (not a
    // footer: Qt 6.4 creates none in a file bound with ComponentBehavior).
    Row {
        visible: !bar.wideLayout
        width: bar.width
        height: visible ? 40 : 0
        spacing: 4
        ListView {
            id: tabs
            objectName: "folderTabs"
            width: Math.min(contentWidth, bar.width - addTab.width - 4)
            height: 40
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            // No tabs while the rail shows the folders: hidden ones would
            // follow every count all the same.
            model: bar.wideLayout ? null : bar.folders
            delegate: FolderItem {
                wideLayout: false
                onChosen: index => bar.screen.selectFolder(index)
                onEditRequested: index => bar.editFolderRequested(index)
                onOrderPinningRequested: index => bar.screen.startPinnedOrder(index)
                onDeleteRequested: index => bar.deleteFolderRequested(index)
            }
        }
        ToolButton {
            id: addTab
            objectName: "addFolderTab"
            height: 40
            icon.source: App.icon("add", Theme.colors.tertiaryText)
            onClicked: bar.createFolderRequested()
        }
    }
}
