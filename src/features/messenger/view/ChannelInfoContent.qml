pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The channel information below its heading: the channel's avatar with the
// title and member count, the "Members" row, then the members (a spinner
// while they load, the error text after a failed load). The list fills the
// height left unless `listHeight` fixes it.
ColumnLayout {
    id: content
    required property ChannelInfo info
    property real listHeight: -1
    property bool elideTitle: true
    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        Rectangle {
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: Theme.colors.primaryContainer
            Image {
                anchors.centerIn: parent
                sourceSize.width: 36
                sourceSize.height: 36
                source: App.icon("group", Theme.colors.onPrimaryContainer)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "channelInfoTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: content.info.title
                elide: content.elideTitle ? Text.ElideRight : Text.ElideNone
                wrapMode: content.elideTitle ? Text.NoWrap : Text.Wrap
                maximumLineCount: content.elideTitle ? 1 : 3
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.colors.primaryText
            }
            Label {
                objectName: "channelInfoCount"
                Layout.fillWidth: true
                // Written as is, without plural forms.
                textFormat: Text.PlainText
                text: Texts.arg(Texts.tr.group.membersCount, { count: String(content.info.memberCount) })
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.colors.secondaryText
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: Texts.tr.group.members
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: Theme.colors.primaryText
        }
        // Enabled, and does nothing.
        ToolButton {
            objectName: "addMemberButton"
            icon.source: App.icon("person_add", Theme.colors.secondaryText)
            icon.color: "transparent"
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: content.listHeight < 0
        Layout.preferredHeight: content.listHeight < 0 ? -1 : content.listHeight

        ListView {
            objectName: "channelMemberList"
            anchors.fill: parent
            visible: content.info.membersLoaded
            clip: true
            spacing: 4
            model: content.info.memberList
            delegate: ChannelMemberItem {
                width: ListView.view.width
            }
        }
        BusyIndicator {
            objectName: "channelMembersSpinner"
            anchors.centerIn: parent
            visible: !content.info.membersLoaded && !content.info.membersFailed
            running: visible
        }
        LoadFailedNotice {
            objectName: "channelMembersError"
            anchors.centerIn: parent
            visible: content.info.membersFailed
            text: Texts.tr.failures.members
            onRetryRequested: content.info.retryMembers()
        }
    }
}
