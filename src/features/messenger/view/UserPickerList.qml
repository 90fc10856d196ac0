pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The user list of the create dialogs: a ring while the users load, then
// the rows (a check box first while choosing), or "No users found".
Item {
    id: list
    required property UserPickerModel picker
    property string emptyText
    signal userTapped(double userId)

    BusyIndicator {
        objectName: "usersLoading"
        anchors.centerIn: parent
        visible: list.picker.isPending
        running: visible
    }
    Label {
        objectName: "noUsersFound"
        anchors.centerIn: parent
        visible: !list.picker.isPending && rows.count === 0
        textFormat: Text.PlainText
        text: list.emptyText
        color: Theme.colors.secondaryText
        font.family: Theme.fontFamily
    }
    ListView {
        id: rows
        objectName: "userList"
        anchors.fill: parent
        clip: true
        visible: !list.picker.isPending
        model: list.picker
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: row
            required property double userId
            required property string fullName
            required property string email
            required property string avatarUrl
            required property bool chosen
            objectName: "userRow_" + userId
            width: ListView.view.width
            height: 52
            leftPadding: 8
            rightPadding: 8
            onClicked: list.userTapped(row.userId)
            contentItem: RowLayout {
                spacing: 10
                CheckBox {
                    objectName: "userCheck"
                    visible: list.picker.choosing
                    // The model holds the choice: a click asks it.
                    checkable: false
                    checked: row.chosen
                    padding: 0
                    onClicked: list.userTapped(row.userId)
                }
                UserAvatar {
                    size: 32
                    imageUrl: row.avatarUrl
                    fallbackIcon: "person"
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: row.fullName
                        elide: Text.ElideRight
                        color: Theme.colors.primaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: row.email
                        elide: Text.ElideRight
                        color: Theme.colors.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
