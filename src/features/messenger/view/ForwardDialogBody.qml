pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The forward dialog's content for one opening: its own list holder, every
// channel folded.
ColumnLayout {
    id: column
    property double messageId: -1
    property int layout: 0
    property bool wideLayout: true
    signal closeRequested()
    signal errorShown(string message)
    onMessageIdChanged: targets.setMenuMessage(column.messageId)
    spacing: 10
    // Taken once complete: the compiled binding would hand a QJSValue to the
    // typed property.
    property ForwardMessageCubit holder: null
    Component.onCompleted: column.holder = App.dialogHolders.forwardMessage(column)

    readonly property ForwardListModel targetsModel: ForwardListModel {
        id: targets
        messages: App.messagesCubit
        select: App.messagesSelectCubit
        mentionColor: Theme.colors.primary
        forward: column.holder
        messenger: App.messengerCubit
        Component.onCompleted: targets.setMenuMessage(column.messageId)
        onChatChosen: (chatId, userIds) => {
            const layout = column.layout
            column.closeRequested()
            App.conversationOpener.openChat(layout, chatId, userIds, true)
        }
        onTopicChosen: (channelId, topicName) => {
            App.conversationOpener.openChannel(column.layout, channelId, topicName, true)
            column.closeRequested()
        }
        onFailed: (message, closes) => {
            column.errorShown(message)
            if (closes)
                column.closeRequested()
        }
    }

    DialogTitle {
        objectName: "forwardTitle"
        Layout.fillWidth: true
        text: targets.selectedCount > 0
              ? Texts.arg(Texts.tr.contextMenu.forwardCount, { count: targets.selectedCount })
              : Texts.tr.contextMenu.forward
    }
    SearchField {
        objectName: "forwardSearchField"
        Layout.fillWidth: true
        placeholderText: Texts.tr.search
        onTextChanged: targets.search(text)
    }

    // The folder tabs: tab 0 is every chat, whatever its folder holds.
    ListView {
        id: tabs
        objectName: "forwardTabs"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: App.messengerCubit.folderList
        delegate: TabButton {
            id: tab
            required property int index
            required property string title
            objectName: "forwardTab_" + index
            height: 48
            width: implicitWidth
            text: index === 0 ? Texts.tr.folders.all : title
            font.family: Theme.fontFamily
            checked: targets.tabIndex === index
            onClicked: targets.chooseTab(tab.index)
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 2
                visible: tab.checked
                color: Theme.colors.primary
            }
        }
        WheelHandler {
            onWheel: event => {
                const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                const end = Math.max(0, tabs.contentWidth - tabs.width)
                tabs.contentX = Math.max(0, Math.min(end, tabs.contentX - delta))
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Qt.rgba(Theme.colors.divider.r, Theme.colors.divider.g, Theme.colors.divider.b, 0.1)
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.colors.divider.r, Theme.colors.divider.g, Theme.colors.divider.b, 0.5)

        AppProgressIndicator {
            anchors.fill: parent
            visible: !column.holder || !column.holder.isSuccess
        }
        ListView {
            id: list
            objectName: "forwardList"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            spacing: 4
            model: targets
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220 } }
            delegate: ForwardTargetRow {
                width: ListView.view.width
                wideLayout: column.wideLayout
                onChosen: row => targets.choose(row)
                onArrowTapped: chatId => targets.toggleExpanded(chatId)
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        ThemedOutlinedButton {
            objectName: "forwardCancelButton"
            text: Texts.tr.groupChat.createDialog.cancel
            onClicked: column.closeRequested()
        }
    }
}
