import QtQuick
import Halvory

// A placeholder message row while a list's first page loads; own rows sit
// on the right without an avatar.
Item {
    id: row
    required property int index
    readonly property bool own: index % 5 === 0
    objectName: own ? "activitySkeletonOwn" : "activitySkeleton"
    width: ListView.view ? ListView.view.width : 0
    height: 72

    SequentialAnimation on opacity {
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.5; duration: 700 }
        NumberAnimation { from: 0.5; to: 1; duration: 700 }
    }

    Rectangle {
        id: avatar
        visible: !row.own
        x: 16
        y: 8
        width: 36
        height: 36
        radius: 18
        color: Theme.colors.divider
    }
    Rectangle {
        x: row.own ? row.width - width - 16 : avatar.x + avatar.width + 8
        y: 8
        width: Math.min(row.width * 0.6, 360)
        height: 56
        radius: 12
        color: Theme.colors.divider
    }
}
