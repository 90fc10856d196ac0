pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The downloads list: one row per download in request order, or "No
// downloads". A saved row opens its file, a failed one tries again, a
// running one does nothing.
Item {
    id: content
    objectName: "downloadFilesPopupContent"
    required property DownloadFilesCubit cubit
    readonly property string green: "#26C038"
    implicitWidth: 240
    implicitHeight: cubit && cubit.count > 0 ? list.contentHeight : 56

    Text {
        objectName: "downloadFilesEmpty"
        anchors.centerIn: parent
        visible: !content.cubit || content.cubit.count === 0
        text: Texts.tr.downloadFiles.noDownloads
        color: Theme.colors.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    ListView {
        id: list
        objectName: "downloadFilesList"
        anchors.fill: parent
        clip: true
        visible: !!content.cubit && content.cubit.count > 0
        model: content.cubit ? content.cubit.files : null
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            id: row
            required property int index
            required property string href
            required property string fileName
            required property string status
            required property real progress
            required property string detail
            required property string filePath
            objectName: "downloadRow_" + index
            width: ListView.view.width
            height: 56

            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: 1
                visible: row.index > 0
                color: Theme.colors.divider
            }
            Item {
                id: mark
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                width: 32
                height: 32
                ProgressRing {
                    anchors.fill: parent
                    visible: row.status === "downloading"
                    value: row.progress
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    visible: row.status === "downloaded"
                    color: Qt.rgba(0.149, 0.753, 0.220, 0.15)
                    Image {
                        anchors.centerIn: parent
                        sourceSize.width: 18
                        sourceSize.height: 18
                        source: App.icon("check", content.green)
                    }
                }
                Image {
                    objectName: "downloadRowFailedMark"
                    anchors.centerIn: parent
                    visible: row.status === "failed"
                    sourceSize.width: 22
                    sourceSize.height: 22
                    source: App.icon("download", Theme.colors.error)
                }
            }
            Column {
                anchors { left: mark.right; leftMargin: 10; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: row.fileName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.colors.primaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    objectName: "downloadRowDetail"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: row.status === "downloaded" ? Texts.tr.downloadFiles.ready
                        : row.status === "failed" ? Texts.tr.error : row.detail
                    elide: Text.ElideRight
                    color: row.status === "failed" ? Theme.colors.error : Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (row.status === "downloaded")
                        content.cubit.openFile(row.filePath)
                    else if (row.status === "failed")
                        content.cubit.download(row.href)
                }
            }
        }
    }
}
