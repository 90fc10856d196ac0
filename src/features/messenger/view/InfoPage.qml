import QtQuick
import Halvory

// The narrow layout's information page ("chat-info", "channel-info"): the
// channel's or the direct chat's information, with its own members holder
// closed with the page.
Item {
    id: page
    objectName: "infoPage"
    property bool isChannel: false
    // The routes' argument name.
    property alias channel: page.isChannel
    property ChannelMembersInfoCubit members: null
    Component.onCompleted: members = App.pageHolders.channelMembers(page)

    ChannelInfoPage {
        anchors.fill: parent
        visible: page.isChannel
        active: visible
        members: page.members
    }
    PrivateInfoPage {
        anchors.fill: parent
        visible: !page.isChannel
    }
}
