import QtQuick
import QtQuick.Controls
import Halvory

// The channel information as the narrow layout's page.
Page {
    id: page
    objectName: "channelInfoPage"
    required property ChannelMembersInfoCubit members
    // Inactive, it reads nothing; made active, it asks for the members again.
    property bool active: true
    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: InfoPageBar { title: Texts.tr.messengerView.channelInformation }

    ChannelInfo {
        id: info
        objectName: "channelInfo"
        conversation: page.active ? App.channelChatCubit : null
        members: page.active ? page.members : null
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
