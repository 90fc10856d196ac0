import QtQuick
import QtQuick.Controls
import Halvory

// The unread count as a pill: nothing below 1, "999+" from 1000 on unless
// `capped` is off (the organization items show every count); grey when
// muted, red otherwise.
Rectangle {
    id: badge
    objectName: "unreadBadge"
    property int count: 0
    property bool muted: false
    property bool capped: true
    // The label's own text: a count changes with most server events, and a
    // string property here would be one more string for the script engine
    // to allocate (and collect) each time.
    readonly property alias text: label.text
    visible: count >= 1
    implicitWidth: visible ? label.implicitWidth + 12 : 0
    implicitHeight: visible ? label.implicitHeight + 2 : 0
    radius: 999
    color: muted ? "#5C5855" : "#FF0000"
    Label {
        id: label
        objectName: "unreadBadgeText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: badge.count < 1000 || !badge.capped ? String(badge.count) : "999+"
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        // Digits need no shaping engine: a busy organization changes
        // several counts with every message.
        font.preferShaping: false
    }
}
