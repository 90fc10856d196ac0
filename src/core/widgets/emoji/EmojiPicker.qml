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
    signal emojiPicked(string name, string unicode)

    color: Theme.colors.surface
    implicitWidth: 400
    clip: true

    function pick(row: int) {
        const name = emojiModel.nameAt(row)
        const unicode = emojiModel.emojiAt(row)
        if (name === "")
            return
        emojiModel.recordPick(unicode)
        root.emojiPicked(name, unicode)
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
                    Label {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: emojiModel.categoryGlyph(tab.modelData)
                        font.pixelSize: 20
                        color: tab.selected ? Theme.colors.primary : Theme.colors.onSurface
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
                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.pick(cell.index)
                }
                ToolTip.visible: cellArea.containsMouse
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
            placeholderText: "Search"
            font.family: Theme.fontFamily
            onTextChanged: grid.positionViewAtBeginning()
        }
    }
}
