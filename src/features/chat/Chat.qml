import QtQuick
import Halvory

// The entry view of a direct or group conversation: the app-wide ChatCubit
// serves every one in turn.
ChatView {
}
