pragma ComponentBehavior: Bound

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

    readonly property bool loaded: cubit.isChannelLoaded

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

    // The narrow layout's toolbar is 76 high at the top of the area.
    Item {
        id: toolbar
        width: parent.width
        height: bar.narrow ? 76 : parent.height

        TapEffectIcon {
            id: back
            objectName: "channelBackButton"
            visible: bar.narrow
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            padding: 8
            source: App.icon("arrow_left", Theme.colors.onSurface)
            onTapped: bar.backRequested()
        }

        Item {
            id: titleSlot
            anchors.left: bar.narrow ? back.right : parent.left
            anchors.leftMargin: bar.narrow ? 8 : 24
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: Math.max(title.implicitHeight, skeleton.implicitHeight)
            clip: true

            ChannelAppBarTitle {
                id: title
                objectName: "channelTitle"
                visible: bar.loaded
                anchors.verticalCenter: parent.verticalCenter
                channelName: bar.loaded ? bar.cubit.channelName : Texts.tr.channel.channelName
                topicName: bar.topicName === "" ? null : bar.topicName
                memberCount: bar.cubit.subscriberCount
                onTapped: bar.titleTapped()
            }

            // The title as a placeholder while the channel loads.
            Column {
                id: skeleton
                objectName: "channelTitleSkeleton"
                visible: !bar.loaded
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SkeletonBone { width: nameMetrics.advanceWidth; height: 16 }
                SkeletonBone { visible: bar.topicName !== ""; width: 120; height: 14 }
                SkeletonBone { width: 90; height: 12 }
                TextMetrics {
                    id: nameMetrics
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    text: Texts.tr.channel.channelName
                }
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
}
