pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The emoji picker: the category bar on top, the grid of named emoji below
// it and, when `searchEnabled`, a search field under the grid. Picking
// emits the server's name of the emoji and its text. The caller sets the
// height.
Rectangle {
    id: root
    objectName: "emojiPicker"
    property bool searchEnabled: false
    property real emojiSize: emojiModel.emojiSizeMax
    // Tests turn this off: the machines that run them have no emoji font.
    property alias onlyDisplayable: emojiModel.onlyDisplayable
    readonly property alias model: emojiModel
    // After a pick the names under the resting pointer wait for it to move:
    // the name would otherwise stay over the chat through the send.
    property bool tipsHeld: false
    signal emojiPicked(string name, string unicode)

    color: Theme.colors.surface
    implicitWidth: 400
    clip: true

    function pick(row: int) {
        pickVariant(row, emojiModel.emojiAt(row))
    }

    // A skin-tone variant goes by its plain emoji's name and place in the
    // recent ones.
    function pickVariant(row: int, unicode: string) {
        const name = emojiModel.nameAt(row)
        if (name === "")
            return
        emojiModel.recordPick(emojiModel.emojiAt(row))
        root.tipsHeld = true
        root.emojiPicked(name, unicode)
    }

    // The skin tones of the emoji in the cell, over it.
    function openSkinTones(row: int, cell: Item) {
        skinTones.row = row
        skinTones.variants = emojiModel.skinTonesAt(row)
        const at = cell.mapToItem(root, cell.width / 2, 0)
        skinTones.x = Math.max(0, Math.min(root.width - skinTones.implicitWidth, at.x - skinTones.implicitWidth / 2))
        skinTones.y = Math.max(0, at.y - skinTones.implicitHeight)
        skinTones.open()
    }

    Popup {
        id: skinTones
        objectName: "emojiSkinTones"
        property int row: -1
        property list<string> variants: []
        padding: 4
        background: Rectangle {
            radius: 8
            color: Theme.colors.surface
            border.width: 1
            border.color: Theme.colors.divider
        }
        contentItem: Row {
            spacing: 2
            Repeater {
                model: skinTones.variants
                delegate: Item {
                    id: tone
                    required property int index
                    required property string modelData
                    objectName: "emojiSkinTone_" + index
                    width: root.emojiSize + 10
                    height: root.emojiSize + 10
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Theme.colors.onSurface
                        opacity: toneArea.containsMouse ? 0.08 : 0
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: tone.modelData
                        font.pixelSize: root.emojiSize
                        color: Theme.colors.primaryText
                    }
                    MouseArea {
                        id: toneArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            root.pickVariant(skinTones.row, tone.modelData)
                            skinTones.close()
                        }
                    }
                }
            }
        }
    }

    EmojiPickerModel {
        id: emojiModel
        searchText: root.searchEnabled ? search.text : ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            id: categoryBar
            objectName: "emojiCategoryBar"
            Layout.fillWidth: true
            Layout.preferredHeight: emojiModel.categoryBarHeight
            Repeater {
                model: emojiModel.categories
                delegate: Item {
                    id: tab
                    required property int modelData
                    readonly property bool selected: emojiModel.category === modelData
                                                     && emojiModel.searchText.trim() === ""
                    objectName: "emojiCategory" + modelData
                    width: categoryBar.width / Math.max(1, emojiModel.categories.length)
                    height: categoryBar.height
                    // Our own icons, tinted: an emoji font would draw its
                    // own colours, some of them lost on a dark bar.
                    Image {
                        anchors.centerIn: parent
                        sourceSize.width: 22
                        sourceSize.height: 22
                        source: App.icon(emojiModel.categoryIcon(tab.modelData),
                                         tab.selected ? Theme.colors.primary : Theme.colors.onSurface)
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        color: Theme.colors.primary
                        opacity: tab.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            search.clear()
                            emojiModel.category = tab.modelData
                            grid.positionViewAtBeginning()
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.colors.onSurface
            opacity: 0.12
        }

        GridView {
            id: grid
            objectName: "emojiGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: emojiModel
            cellWidth: width / emojiModel.columns
            cellHeight: Math.max(root.emojiSize + 8, Math.min(cellWidth, root.emojiSize * 1.6))
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: cell
                required property int index
                required property string emoji
                required property string name
                required property bool hasSkinTones
                objectName: "emoji_" + name
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(parent.width, parent.height) - 2
                    height: width
                    radius: width / 2
                    color: Theme.colors.onSurface
                    opacity: cellArea.containsMouse ? 0.08 : 0
                }
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: cell.emoji
                    font.pixelSize: root.emojiSize
                    color: Theme.colors.primaryText
                }
                // Emoji with skin tones: a grey corner mark; a long press or
                // a right click offers the tones.
                Canvas {
                    id: mark
                    objectName: "skinToneMark"
                    visible: cell.hasSkinTones
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 3
                    width: 5
                    height: 5
                    onPaint: {
                        const context = mark.getContext("2d")
                        context.fillStyle = "#9E9E9E"
                        context.beginPath()
                        context.moveTo(mark.width, 0)
                        context.lineTo(mark.width, mark.height)
                        context.lineTo(0, mark.height)
                        context.closePath()
                        context.fill()
                    }
                }
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton && cell.hasSkinTones)
                            root.openSkinTones(cell.index, cell)
                        else if (mouse.button === Qt.LeftButton)
                            root.pick(cell.index)
                    }
                    onPressAndHold: if (cell.hasSkinTones) root.openSkinTones(cell.index, cell)
                    onPositionChanged: root.tipsHeld = false
                }
                ToolTip.visible: cellArea.containsMouse && !root.tipsHeld && root.visible && root.height > 0
                ToolTip.delay: 600
                ToolTip.text: ":" + cell.name + ":"
            }

            Label {
                objectName: "emojiNoRecents"
                anchors.centerIn: parent
                visible: grid.count === 0 && emojiModel.category === 0 && emojiModel.searchText.trim() === ""
                text: Texts.tr.emoji.noRecents
                color: Theme.colors.secondaryText
                font.family: Theme.fontFamily
            }
        }

        TextField {
            id: search
            objectName: "emojiSearch"
            Layout.fillWidth: true
            Layout.margins: 4
            visible: root.searchEnabled
            placeholderText: Texts.tr.search
            font.family: Theme.fontFamily
            onTextChanged: grid.positionViewAtBeginning()
        }
    }
}
