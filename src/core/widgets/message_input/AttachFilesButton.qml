pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The paper clip. It acts on the press: a two-row menu opens 8 px right of
// and 116 px above the press. The window's overlay holds at most one attach
// menu: opening one removes any other first.
TapEffectIcon {
    id: button
    objectName: "attachFilesButton"
    signal uploadFile()
    signal uploadImage()
    padding: 6
    source: App.icon("attach_file", Theme.colors.inactiveIcon)

    onTapDown: point => openContextMenu(button.mapToItem(null, point.x, point.y))

    function closeOverlay() {
        const layer = Overlay.overlay
        if (!layer)
            return
        for (let i = layer.children.length - 1; i >= 0; --i) {
            if (layer.children[i].objectName === "attachMenu")
                layer.children[i].destroy()
        }
    }

    function openContextMenu(windowPoint: point) {
        closeOverlay()
        if (!button.visible || !Overlay.overlay)
            return
        const p = Overlay.overlay.mapFromItem(null, windowPoint.x, windowPoint.y)
        menu.createObject(Overlay.overlay, { leftOffset: p.x + 8, topOffset: p.y - 116 })
    }

    component AttachmentAction: Rectangle {
        id: action
        required property string icon
        required property string label
        signal tapped()
        // The width the whole label takes beside its icon.
        readonly property real naturalWidth: actionLabel.x + actionLabel.implicitWidth + 12
        height: 42
        radius: 12
        color: area.containsMouse ? Qt.alpha(Theme.colors.onSurface, 0.06) : Theme.colors.surface
        Image {
            id: actionIcon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            source: App.icon(action.icon, Theme.colors.onSurface)
            sourceSize.width: 20
            sourceSize.height: 20
        }
        Text {
            id: actionLabel
            anchors.left: actionIcon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: action.label
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.colors.onSurface
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: action.tapped()
        }
    }

    Component {
        id: menu
        AnimatedOverlay {
            id: overlay
            objectName: "attachMenu"
            scaleOrigin: Qt.point(0, 1)
            onClosed: overlay.destroy()
            Column {
                id: actions
                // As wide as the longer label needs (the Russian ones are
                // long), never narrower than the usual 204.
                readonly property real rowWidth: Math.max(204, pickFile.naturalWidth, pickImage.naturalWidth)
                width: rowWidth + 16
                height: 100
                padding: 8
                spacing: 4
                AttachmentAction {
                    id: pickFile
                    width: actions.rowWidth
                    objectName: "attachPickFile"
                    icon: "draft"
                    label: Texts.tr.attachmentButton.pickFile
                    onTapped: { button.uploadFile(); overlay.destroy() }
                }
                AttachmentAction {
                    id: pickImage
                    width: actions.rowWidth
                    objectName: "attachPickImage"
                    icon: "image"
                    label: Texts.tr.attachmentButton.pickImage
                    onTapped: { button.uploadImage(); overlay.destroy() }
                }
            }
        }
    }
}
