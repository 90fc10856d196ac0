import QtQuick
import Halvory

// The entry view of a channel or topic: the app-wide ChannelChatCubit
// serves every one in turn.
ChannelChatView {
}
