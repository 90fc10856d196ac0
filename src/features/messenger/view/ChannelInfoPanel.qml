import QtQuick
import QtQuick.Layouts
import Halvory

// The channel information inside the wide layout's information panel, over
// the open channel conversation and the panel's members holder.
Rectangle {
    id: panel
    objectName: "channelInfoPanel"
    required property ChannelMembersInfoCubit members
    // Inactive, it reads nothing; made active, it asks for the members again.
    property bool active: true
    signal close()
    color: Theme.colors.surface
    radius: 12

    ChannelInfo {
        id: info
        objectName: "channelInfo"
        conversation: panel.active ? App.channelChatCubit : null
        members: panel.active ? panel.members : null
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        InfoPanelHeading {
            Layout.fillWidth: true
            text: Texts.tr.messengerView.channelInformation
            onClose: panel.close()
        }
        ChannelInfoContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            info: info
        }
    }
}
