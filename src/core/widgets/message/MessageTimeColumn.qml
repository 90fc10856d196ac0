pragma ComponentBehavior: Bound
import QtQuick
import Halvory

// A row's time with the unread dot, under the join button of a call.
Column {
    id: timeColumn
    property bool isCall: false
    property string text: ""
    property bool isMyMessage: false
    property bool isRead: true
    property bool isSkeleton: false
    signal joinCall()
    Image {
        objectName: "joinCallButton"
        visible: timeColumn.isCall
        anchors.right: parent.right
        sourceSize.width: 32
        sourceSize.height: 32
        // Not read for the rows that show no call.
        source: timeColumn.isCall ? App.icon("call", "#26C038") : ""
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: timeColumn.joinCall()
        }
    }
    MessageTime {
        text: timeColumn.text
        isMyMessage: timeColumn.isMyMessage
        isRead: timeColumn.isRead
        isSkeleton: timeColumn.isSkeleton
    }
}
