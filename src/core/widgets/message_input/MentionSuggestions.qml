pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The users offered while "@" and a name are typed. It never takes the
// keyboard focus: the composer's keys drive it through moveNext,
// movePrevious and selectFocused. The screen lays it over the message list.
Item {
    id: popup
    objectName: "mentionSuggestions"
    required property bool isVisible
    required property int suggestionCount
    required property bool isPending
    required property MentionListModel filteredSuggestions
    property int focusedIndex: 0
    readonly property int rowCount: list.count
    signal selected(string fullName)

    width: 300
    height: 200
    opacity: isVisible ? 1 : 0
    enabled: isVisible
    Behavior on opacity { NumberAnimation { duration: 100 } }

    property int knownRowCount: 0
    onIsVisibleChanged: if (isVisible) focusedIndex = 0
    onRowCountChanged: {
        if (rowCount === knownRowCount)
            return
        knownRowCount = rowCount
        focusedIndex = rowCount > 0 ? Math.max(0, Math.min(focusedIndex, rowCount - 1)) : 0
    }

    function moveNext() {
        if (rowCount === 0)
            return
        focusedIndex = Math.min(focusedIndex + 1, rowCount - 1)
        scrollToFocused()
    }
    function movePrevious() {
        if (rowCount === 0)
            return
        focusedIndex = Math.max(focusedIndex - 1, 0)
        scrollToFocused()
    }
    function selectFocused() { selectMention(focusedIndex) }
    function selectMention(index: int) {
        if (index < 0 || index >= rowCount)
            return
        selected(filteredSuggestions.fullNameAt(index))
    }
    function scrollToFocused() {
        const bottom = Math.max(0, list.contentHeight + list.bottomMargin - list.height)
        scroll.to = Math.min(Math.max(0, focusedIndex * 48), bottom) - list.topMargin
        scroll.restart()
    }

    Rectangle {
        objectName: "mentionSuggestionsBox"
        anchors.fill: parent
        radius: 12
        color: Theme.colors.surface
        border.width: 1
        border.color: Qt.alpha(Theme.colors.onSurface, 0.08)

        AppProgressIndicator {
            objectName: "mentionProgress"
            anchors.centerIn: parent
            visible: popup.suggestionCount === 0 && popup.isPending
        }

        Item {
            anchors.fill: parent
            visible: popup.rowCount > 0
            ProgressBar {
                objectName: "mentionLoadingBar"
                width: parent.width
                height: 2
                indeterminate: true
                visible: popup.isPending
            }
            ListView {
                id: list
                objectName: "mentionList"
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                topMargin: 8
                bottomMargin: 8
                spacing: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: popup.filteredSuggestions
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string fullName
                    required property string avatarUrl
                    required property string email
                    readonly property bool highlighted: row.index === popup.focusedIndex
                    objectName: "mentionRow_" + index
                    width: ListView.view ? ListView.view.width : 0
                    height: 44
                    radius: 12
                    color: highlighted ? Qt.alpha(Theme.colors.primary, 0.1) : "transparent"
                    UserAvatar {
                        id: avatar
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        size: 24
                        imageUrl: row.avatarUrl
                    }
                    // The e-mail under the name tells two people of one name apart.
                    Column {
                        anchors.left: avatar.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: row.fullName
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: row.highlighted ? Theme.colors.primary : Theme.colors.onSurface
                        }
                        Text {
                            objectName: "mentionEmail"
                            width: parent.width
                            visible: row.email !== ""
                            textFormat: Text.PlainText
                            text: row.email
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.secondaryText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onEntered: popup.focusedIndex = row.index
                        onClicked: popup.selectMention(row.index)
                    }
                }
                NumberAnimation on contentY {
                    id: scroll
                    running: false
                    duration: 120
                    easing.type: Easing.OutCubic
                }
            }
        }

        Text {
            objectName: "mentionNothingFound"
            anchors.centerIn: parent
            visible: !(popup.suggestionCount === 0 && popup.isPending) && popup.rowCount === 0
            text: Texts.tr.nothingFound
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Qt.alpha(Theme.colors.onSurface, 0.4)
        }
    }
}
