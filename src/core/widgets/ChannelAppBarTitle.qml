import QtQuick
import QtQuick.Controls
import Halvory

// A channel conversation's title: the name, the topic and the member line;
// wider text and one row for name and topic above 768 px.
Column {
    id: title
    property string channelName
    property var topicName: null
    property int memberCount: 0
    signal tapped()
    readonly property bool desktop: App.screenSize(Window.width) < 3

    Row {
        spacing: 12
        Label {
            textFormat: Text.PlainText
            text: title.channelName
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: title.desktop ? 16 : 14
            font.weight: Font.Medium
        }
        TopicTitle { visible: title.desktop && hasTopic; topicName: title.topicName }
    }
    TopicTitle { visible: !title.desktop && hasTopic; topicName: title.topicName }
    Item { width: 1; height: title.desktop ? 0 : 4 }
    Label {
        objectName: "memberLine"
        textFormat: Text.PlainText
        // The same words for every count, as the channel's information says it.
        text: Texts.arg(Texts.tr.group.membersCount, { count: String(title.memberCount) })
        color: Theme.colors.tertiaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    // Handlers, not a MouseArea: a child item would be laid out by the
    // column and grow it with its own height, round after round.
    TapHandler { onTapped: title.tapped() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
