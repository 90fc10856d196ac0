import QtQuick
import QtQuick.Controls
import Halvory

// The header of a channel conversation: channel, topic, member count and
// the call actions.
Item {
    id: bar
    objectName: "channelChatAppBar"
    required property ChannelChatCubit cubit
    // The screen's open topic; "" for the whole channel.
    property string topicName: ""
    property bool narrow: false
    signal titleTapped()
    signal backRequested()
    signal callRequested(bool audio)
    implicitHeight: 106
    Label {
        anchors.centerIn: parent
        text: "…"
        color: Theme.colors.primaryText
    }
}
