pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The messenger branch's page: the messenger screen, which runs the chat
// list's loads for the signed-in organization.
Page {
    id: page
    objectName: "messengerPage"
    property string routeName

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    MessengerView {
        anchors.fill: parent
    }
}
