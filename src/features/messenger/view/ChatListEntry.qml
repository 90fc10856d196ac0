import QtQuick
import Halvory

// One row of the flattened chat list: a chat, a topic of an unfolded
// channel, a topic placeholder while the topics load, or the button that
// shows more or fewer topics. The model tells which by `kind`, and the row
// builds that kind's item alone: a row the list reuses for another chat
// keeps its item and sets only the values that differ, and no hidden item
// of another kind lays out its texts again (in a busy organization a chat
// lifted to the top takes a reused row many times a second). Each kind's
// item is a file of its own that follows this row's values, which the
// model writes into the C++ item beneath: plain strings, no script engine
// allocations, as a row is reused.
ChatListRowValues {
    id: entry
    property bool wideLayout: true
    property double selectedChatId: -1
    property string selectedTopic
    property bool hasSelectedTopic: false
    property bool isTopicsPaneOpen: false
    signal chatTapped(double chatId)
    signal topicTapped(double chatId, string topicName)
    signal chatMenuRequested(Item anchor, real x, real y, double chatId)
    signal topicMenuRequested(Item anchor, real x, real y, double chatId, string topicName)

    readonly property bool isChat: kind === ChatListRows.Kind.chat
    readonly property bool isTopic: kind === ChatListRows.Kind.topic || kind === ChatListRows.Kind.topicPlaceholder
    implicitHeight: content.implicitHeight

    readonly property url kindSource: isChat ? Qt.resolvedUrl("ChatListChatRow.qml")
                                             : (isTopic ? Qt.resolvedUrl("ChatListTopicRow.qml")
                                                        : Qt.resolvedUrl("ChatListShowMoreRow.qml"))
    onKindSourceChanged: content.setSource(kindSource, { entry: entry })
    Component.onCompleted: content.setSource(kindSource, { entry: entry })

    Loader {
        id: content
        anchors.fill: parent
    }
}
