pragma ComponentBehavior: Bound

import QtQuick
import Halvory

// The wide layout's information panel. It holds one members holder for the
// channel information, kept while the content switches and closed with the
// panel. Channel or direct information follows the selected chat's kind
// (`showsChannel`), whichever of the two the status names.
Item {
    id: panel
    objectName: "infoPanel"
    property bool showsChannel: false
    signal close()

    readonly property int status: App.infoPanelCubit ? App.infoPanelCubit.status : InfoPanelStatus.Status.closed
    property ChannelMembersInfoCubit members: null
    Component.onCompleted: members = App.pageHolders.channelMembers(panel)

    readonly property Component content: {
        if (panel.status === InfoPanelStatus.Status.profileInfo)
            return profile
        if (panel.status === InfoPanelStatus.Status.closed)
            return empty
        return panel.showsChannel ? channel : direct
    }

    // Hidden (no chat selected) it shows nothing and asks for nothing.
    Loader {
        anchors.fill: parent
        active: panel.visible
        sourceComponent: panel.content
    }

    Component {
        id: empty
        Rectangle {
            objectName: "infoPanelEmpty"
            color: Theme.colors.surface
            radius: 12
        }
    }
    Component {
        id: channel
        ChannelInfoPanel {
            members: panel.members
            onClose: panel.close()
        }
    }
    Component {
        id: direct
        PrivateInfoPanel {
            onClose: panel.close()
        }
    }
    Component {
        id: profile
        Profile {}
    }
}
