import QtQuick
import QtQuick.Controls
import Halvory

// The header of a direct or group conversation: the partner's name and
// presence, or the group's members, and the call actions.
Item {
    id: bar
    objectName: "chatAppBar"
    required property ChatCubit cubit
    property bool narrow: false
    // The wide layout's "more" button.
    signal infoRequested()
    // The narrow layout's back arrow.
    signal backRequested()
    // A tap on the partner's name and status.
    signal nameTapped()
    // The call (audio) and video-call buttons.
    signal callRequested(bool audio)
    implicitHeight: 64
    Label {
        anchors.centerIn: parent
        text: "…"
        color: Theme.colors.primaryText
    }
}
