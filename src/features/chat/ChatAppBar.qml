pragma ComponentBehavior: Bound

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

    readonly property chatPartner partner: cubit.userEntity
    readonly property bool loaded: cubit.isUsersLoaded
    // The clock of the status line: "was online N ago" ages on its own.
    property double nowMs: Date.now()
    onPartnerChanged: nowMs = Date.now()
    readonly property string statusText: cubit.statusLine(partner, cubit.isGroup ? cubit.groupCount : -1,
                                                          Texts.languageCode, nowMs)

    Timer {
        interval: 30000
        repeat: true
        running: bar.visible && bar.partner.present && !bar.partner.isOnline
        onTriggered: bar.nowMs = Date.now()
    }

    // Rounded corners of 12; square top corners on the narrow layout.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surface
        Rectangle {
            visible: bar.narrow
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: bar.narrow ? 4 : 8
        anchors.verticalCenter: parent.verticalCenter
        TapEffectIcon {
            objectName: "chatBackButton"
            visible: bar.narrow
            padding: 8
            source: App.icon("arrow_left", Theme.colors.onSurface)
            onTapped: bar.backRequested()
        }
        TapEffectIcon {
            objectName: "chatMoreButton"
            visible: !bar.narrow
            padding: 8
            source: App.icon("more_vert", Theme.colors.onSurface)
            onTapped: bar.infoRequested()
        }
    }

    Item {
        id: titleSlot
        anchors.left: leading.right
        anchors.leftMargin: 8
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height

        // While the users load.
        Row {
            objectName: "chatTitleSkeleton"
            visible: !bar.loaded
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            SkeletonBone {
                visible: !bar.narrow
                width: 40
                height: 40
                round: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SkeletonBone { width: 140; height: 16 }
                SkeletonBone { width: onlineMetrics.advanceWidth; height: 12 }
            }
            TextMetrics {
                id: onlineMetrics
                font.family: Theme.fontFamily
                font.pixelSize: 12
                text: Texts.tr.online
            }
        }

        Row {
            objectName: "chatTitle"
            visible: bar.loaded
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 12
            UserAvatar {
                objectName: "chatTitleAvatar"
                visible: bar.cubit.isGroup || !bar.narrow
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                imageUrl: bar.cubit.isGroup ? "" : bar.partner.avatarUrl
                fallbackIcon: bar.cubit.isGroup ? "group" : "person"
            }
            Column {
                id: lines
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                readonly property real maxWidth: bar.cubit.isGroup
                    ? Math.min(titleSlot.width - 52, (bar.Window.window ? bar.Window.window.width : bar.width) * 0.55)
                    : titleSlot.width - 52
                Label {
                    objectName: "chatTitleName"
                    width: Math.min(implicitWidth, lines.maxWidth)
                    textFormat: Text.PlainText
                    text: bar.cubit.isGroup ? bar.cubit.groupNames : bar.partner.fullName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                Label {
                    objectName: "chatStatusLine"
                    visible: text !== ""
                    width: Math.min(implicitWidth, lines.maxWidth)
                    textFormat: Text.PlainText
                    text: bar.statusText
                    elide: Text.ElideRight
                    color: bar.partner.isTyping || bar.partner.isOnline ? Theme.colors.primary : Theme.colors.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        MouseArea {
            objectName: "chatTitleTapArea"
            // A group's title takes no taps.
            enabled: bar.partner.present
            x: 0
            width: Math.min(parent.width, lines.x + lines.width)
            height: parent.height
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: bar.nameTapped()
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: bar.narrow ? 8 : 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        DownloadFilesButton { anchors.verticalCenter: parent.verticalCenter }
        TapEffectIcon {
            objectName: "callButton"
            anchors.verticalCenter: parent.verticalCenter
            padding: 6
            Image {
                width: 28
                height: 28
                sourceSize.width: 28
                sourceSize.height: 28
                source: App.icon("call", Theme.colors.primary)
            }
            onTapped: bar.callRequested(true)
        }
        TapEffectIcon {
            objectName: "videoCallButton"
            anchors.verticalCenter: parent.verticalCenter
            padding: 6
            Image {
                width: 28
                height: 28
                sourceSize.width: 28
                sourceSize.height: 28
                source: App.icon("videocam", Theme.colors.primary)
            }
            onTapped: bar.callRequested(false)
        }
    }
}
