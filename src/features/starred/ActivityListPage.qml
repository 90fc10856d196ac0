pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The body shared by the starred, mentions and reactions pages: the badge
// and title, 20 skeleton rows while the first page loads, then the list,
// the empty text, or what could not be loaded with "Try again". The first
// load starts once, when the page is shown.
Page {
    id: page
    property ActivityListCubit holder: null
    property string emptyText
    // What a failed first page says.
    property string failedText
    property string iconName
    property color badgeColor

    readonly property bool firstLoadDone: holder !== null && holder.firstLoadDone
    readonly property bool failed: firstLoadDone && holder.firstLoadFailed
    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: HalvoryAppBar {
        ActivityBadgeTitle {
            badgeColor: page.badgeColor
            iconName: page.iconName
            text: page.title
        }
    }

    onHolderChanged: if (holder) holder.start(App.pageHolders.ownUserId())
    Component.onCompleted: if (holder) holder.start(App.pageHolders.ownUserId())

    // What a row and its menu do; no selection, quoting or editing here.
    MessageRowActions {
        id: rowActions
        model: page.holder ? page.holder.messageList : null
        messagesCubit: App.messagesCubit
        callCubit: App.callCubit
        downloads: App.downloadFilesCubit
        messenger: App.messengerCubit
        meetingUrl: App.pageHolders.meetingBaseUrl()
    }

    ListView {
        objectName: "activitySkeletons"
        anchors.fill: parent
        anchors.margins: 8
        visible: page.holder !== null && !page.firstLoadDone
        interactive: false
        spacing: 8
        verticalLayoutDirection: ListView.BottomToTop
        model: page.holder !== null && !page.firstLoadDone ? 20 : 0
        delegate: ActivitySkeletonRow {
            listModel: page.holder.messageList
            actions: rowActions
        }
    }

    // The list once the first load has ended with messages (a repeater of
    // one: a loader's bound component refuses the page's derived types).
    // It fills the content item, below the header: the page's available
    // height still counts the header, and the newest rows would hang below
    // the window.
    Repeater {
        model: page.firstLoadDone && page.holder.count > 0 ? 1 : 0
        delegate: MessagesList {
            width: page.contentItem.width
            height: page.contentItem.height
            listModel: page.holder.messageList
            actions: rowActions
            showTopic: page.holder.showsTopic
            isSelectMode: false
            reportsRead: false
        }
    }

    Label {
        objectName: "activityEmpty"
        anchors.centerIn: parent
        visible: page.firstLoadDone && !page.failed && page.holder.count === 0
        textFormat: Text.PlainText
        text: page.emptyText
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.secondaryText
    }

    LoadFailedNotice {
        objectName: "activityFailed"
        anchors.centerIn: parent
        visible: page.failed && page.holder.count === 0
        text: page.failedText
        onRetryRequested: page.holder.retry()
    }
}
