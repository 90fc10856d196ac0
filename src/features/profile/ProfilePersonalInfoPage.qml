pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The own user's details and the profile link. At the app route
// "/profile-info" (narrow) back leaves the page within the profile branch;
// inside the profile view (wide) the view gives back and close.
Page {
    id: page
    objectName: "profilePersonalInfoPage"
    property bool wide: false
    property ProfileCubit profile: App.profileCubit
    // Without a close action the close button is disabled.
    property bool canClose: false
    signal backRequested()
    signal closeRequested()

    readonly property bool hasUser: !!page.profile && page.profile.hasUser

    function goBack() {
        if (page.wide)
            page.backRequested()
        else
            App.router.pop()
    }

    function shareProfile() {
        if (page.profile && page.profile.copyProfileLink())
            copied.show()
    }

    background: Rectangle { color: page.wide ? Theme.colors.surface : Theme.colors.scaffoldBackground }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: "transparent" }
        ToolButton {
            objectName: "personalInfoBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon.source: App.icon("arrow_left", Theme.colors.onBackground)
            icon.color: "transparent"
            onClicked: page.goBack()
        }
        Label {
            objectName: "personalInfoTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: page.wide ? 64 : (parent.width - width) / 2
            // Between the back and the close buttons: a long title shrinks to fit.
            width: Math.min(implicitWidth, parent.width - 2 * 64)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            text: Texts.tr.profilePersonalInfo.title
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.colors.onSurface
        }
        ToolButton {
            objectName: page.wide ? "personalInfoClose" : "personalInfoLink"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            enabled: page.wide ? page.canClose : page.hasUser
            opacity: enabled ? 1 : 0.4
            icon.source: App.icon(page.wide ? "close" : "link", Theme.colors.onBackground)
            icon.color: "transparent"
            onClicked: page.wide ? page.closeRequested() : page.shareProfile()
        }
    }

    BusyIndicator {
        objectName: "personalInfoSpinner"
        anchors.centerIn: parent
        visible: !page.hasUser
        running: visible
    }

    component InfoTile: RowLayout {
        id: tile
        property string iconName: ""
        property string label: ""
        property string value: ""
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 16
        Image {
            sourceSize.width: 24; sourceSize.height: 24
            source: App.icon(tile.iconName, Theme.colors.secondaryText)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                text: tile.label
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.secondaryText
            }
            Label {
                objectName: "infoValue"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: tile.value
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: Theme.colors.primaryText
                wrapMode: Text.Wrap
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        visible: page.hasUser

        ColumnLayout {
            x: 16
            width: parent.width - 32
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 16
                UserAvatar {
                    size: 56
                    imageUrl: page.profile ? page.profile.shownAvatarUrl : ""
                    fallbackIcon: "person"
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "personalInfoName"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: page.profile ? page.profile.shownFullName : ""
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.Medium
                        color: Theme.colors.primaryText
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "personalInfoOnline"
                        text: Texts.tr.online
                        font.family: Theme.fontFamily
                        color: "#2E7D32"
                    }
                }
            }

            ItemDelegate {
                objectName: "personalInfoShare"
                visible: page.wide
                Layout.fillWidth: true
                Layout.topMargin: 8
                icon.source: App.icon("link", Theme.colors.primary)
                icon.color: "transparent"
                text: Texts.tr.profilePersonalInfo.shareProfile
                font.family: Theme.fontFamily
                onClicked: page.shareProfile()
            }
            ThemedDivider { visible: page.wide; Layout.fillWidth: true }

            InfoTile {
                objectName: "infoEmail"
                iconName: "mail"
                label: Texts.tr.email
                value: page.profile ? page.profile.email : ""
            }
            InfoTile {
                objectName: "infoUserId"
                iconName: "person"
                label: Texts.tr.profilePersonalInfo.userId
                value: page.profile ? page.profile.userIdText : ""
            }
            InfoTile {
                objectName: "infoTimezone"
                iconName: "schedule"
                label: Texts.tr.profilePersonalInfo.timeZone
                value: page.profile ? page.profile.timezone : ""
            }
            InfoTile {
                objectName: "infoTeamPosition"
                iconName: "business_center"
                label: Texts.tr.profilePersonalInfo.teamPosition
                value: page.profile ? page.profile.teamPosition : ""
            }
            InfoTile {
                objectName: "infoManager"
                iconName: "group"
                label: Texts.tr.profilePersonalInfo.manager
                value: page.profile ? page.profile.manager : ""
            }
        }
    }

    Popup {
        id: copied
        objectName: "linkCopiedSnackBar"
        parent: Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height - 16 : 0
        padding: 14
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: Theme.colors.primary; radius: 4 }
        contentItem: Label {
            objectName: "linkCopiedText"
            text: Texts.tr.profilePersonalInfo.linkCopied
            color: Theme.colors.onPrimary
            font.family: Theme.fontFamily
        }
        function show() {
            open()
            hideTimer.restart()
        }
        Timer { id: hideTimer; interval: 2000; onTriggered: copied.close() }
    }
    // Not kept after navigation.
    Component.onDestruction: copied.close()
}
