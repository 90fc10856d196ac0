import QtQuick
import QtQuick.Controls
import Halvory

// The channel information as the narrow layout's page.
Page {
    id: page
    objectName: "channelInfoPage"
    required property ChannelMembersInfoCubit members
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: InfoPageBar { title: Texts.tr.messengerView.channelInformation }

    ChannelInfo {
        id: info
        objectName: "channelInfo"
        conversation: App.channelChatCubit
        members: page.members
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ChannelInfoContent {
            x: 16
            y: 16
            width: parent.width - 32
            info: info
            listHeight: 400
            elideTitle: false
        }
    }
}
