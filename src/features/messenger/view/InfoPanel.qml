pragma ComponentBehavior: Bound

import QtQuick
import Halvory

// The wide layout's information panel. It holds one members holder for the
// channel information, kept while the content switches and closed with the
// panel. Channel or direct information follows the selected chat's kind
// (`showsChannel`), whichever of the two the status names. The channel
// information reads its members only while shown, and again each time it shows.
Item {
    id: panel
    objectName: "infoPanel"
    property bool showsChannel: false
    signal close()

    readonly property int status: App.infoPanelCubit ? App.infoPanelCubit.status : InfoPanelStatus.Status.closed
    property ChannelMembersInfoCubit members: null
    Component.onCompleted: {
        members = App.pageHolders.channelMembers(panel)
        buildProfileOnce()
    }

    readonly property bool showsInfo: panel.visible && (panel.status === InfoPanelStatus.Status.channelInfo
                                                         || panel.status === InfoPanelStatus.Status.dmInfo)

    // Hidden (no chat selected) it shows nothing and asks for nothing.
    Rectangle {
        objectName: "infoPanelEmpty"
        anchors.fill: parent
        visible: panel.status === InfoPanelStatus.Status.closed
        color: Theme.colors.surface
        radius: 12
    }
    ChannelInfoPanel {
        anchors.fill: parent
        visible: panel.showsInfo && panel.showsChannel
        active: visible
        members: panel.members
        onClose: panel.close()
    }
    PrivateInfoPanel {
        anchors.fill: parent
        visible: panel.showsInfo && !panel.showsChannel
        onClose: panel.close()
    }
    // Built the first time it shows, then kept: most sessions never open it,
    // and its settings' pickers load the style's pictures from files, which
    // makes the stock image loader load every image-format plugin.
    readonly property bool showsProfile: panel.visible && panel.status === InfoPanelStatus.Status.profileInfo
    property Item profile: null
    onShowsProfileChanged: panel.buildProfileOnce()
    function buildProfileOnce() {
        if (showsProfile && !profile)
            profile = profileComponent.createObject(panel)
    }
    Component {
        id: profileComponent
        Profile {
            anchors.fill: parent
            visible: panel.showsProfile
        }
    }
}
