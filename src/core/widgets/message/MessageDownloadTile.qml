import QtQuick
import Halvory

// An uploaded file of a message: its icon, name and state (a ring while it
// downloads, a check once saved, an arrow otherwise, in the error colour
// after a failure). A tap opens the saved file, does nothing while it
// downloads, and downloads (or tries again) otherwise.
Rectangle {
    id: tile
    objectName: "downloadTile"
    property string href: ""
    property string label: ""
    property DownloadFilesCubit cubit: App.downloadFilesCubit
    readonly property string green: "#26C038"
    // Re-read whenever the holder's state changes (its revision is the
    // dependency the bindings follow).
    readonly property string status: cubit ? statusAt(cubit.revision) : ""
    readonly property real progress: cubit ? progressAt(cubit.revision) : -1

    function statusAt(revision: int): string { return tile.cubit.statusOf(tile.href) }
    function progressAt(revision: int): real { return tile.cubit.progressOf(tile.href) }

    implicitWidth: Math.min(220, row.implicitWidth + 24)
    implicitHeight: Math.max(44, row.implicitHeight + 16)
    width: implicitWidth
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(Theme.colors.tertiaryText.r, Theme.colors.tertiaryText.g, Theme.colors.tertiaryText.b, 0.4)

    Row {
        id: row
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8
        Image {
            objectName: "downloadTileIcon"
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 22
            sourceSize.height: 22
            source: App.icon("draft", tile.status === "downloaded" ? tile.green : Theme.colors.primary)
        }
        Text {
            objectName: "downloadTileLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 220 - 24 - 22 - 20 - 16)
            textFormat: Text.PlainText
            text: tile.label
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            ProgressRing {
                objectName: "downloadTileRing"
                anchors.fill: parent
                visible: tile.status === "downloading"
                value: Math.max(0, tile.progress)
            }
            Image {
                objectName: "downloadTileMark"
                anchors.centerIn: parent
                visible: tile.status !== "downloading"
                sourceSize.width: 18
                sourceSize.height: 18
                source: tile.status === "downloaded" ? App.icon("check", tile.green)
                      : App.icon("download", tile.status === "failed" ? Theme.colors.error : Theme.colors.primary)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: tile.status === "downloading" ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: {
            if (!tile.cubit || tile.status === "downloading")
                return
            if (tile.status === "downloaded")
                tile.cubit.openFile(tile.cubit.filePathOf(tile.href))
            else
                tile.cubit.download(tile.href)
        }
    }
}
