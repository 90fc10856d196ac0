pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Halvory

// The body shared by the starred, mentions and reactions pages: the badge
// and title, 20 skeleton rows while the first page loads, then the list or
// the empty text. The first load starts once, when the page is shown.
Page {
    id: page
    property ActivityListCubit holder: null
    property string title
    property string emptyText
    property string iconName
    property color badgeColor

    readonly property bool firstLoadDone: holder !== null && holder.firstLoadDone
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

    ListView {
        objectName: "activitySkeletons"
        anchors.fill: parent
        visible: !page.firstLoadDone
        interactive: false
        model: 20
        delegate: ActivitySkeletonRow {}
    }

    Loader {
        anchors.fill: parent
        active: page.firstLoadDone && page.holder.count > 0
        sourceComponent: ActivityMessagesStandIn {
            holder: page.holder
        }
    }

    Label {
        objectName: "activityEmpty"
        anchors.centerIn: parent
        visible: page.firstLoadDone && page.holder.count === 0
        text: page.emptyText
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.secondaryText
    }
}
