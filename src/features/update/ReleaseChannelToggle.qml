import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The two-segment release channel switch of the version chooser.
Rectangle {
    id: toggle
    objectName: "releaseChannelToggle"
    // "dev" or "stable".
    property string channel: "dev"
    signal chosen(string channel)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 40
    radius: height / 2
    color: "transparent"
    border.color: Theme.colors.divider
    border.width: 1

    component Segment: Rectangle {
        id: segment
        property string value: ""
        property string label: ""
        readonly property bool selected: toggle.channel === segment.value
        implicitWidth: Math.max(96, text.implicitWidth + 32)
        implicitHeight: 36
        radius: height / 2
        color: segment.selected ? Theme.colors.primaryContainer : "transparent"
        Label {
            id: text
            anchors.centerIn: parent
            text: segment.label
            font.family: Theme.fontFamily
            font.weight: segment.selected ? Font.DemiBold : Font.Normal
            color: segment.selected ? Theme.colors.onPrimaryContainer : Theme.colors.primaryText
        }
        TapHandler {
            onTapped: if (!segment.selected) toggle.chosen(segment.value)
        }
    }

    RowLayout {
        id: segments
        anchors.centerIn: parent
        spacing: 0
        Segment { objectName: "channelDev"; value: "dev"; label: Texts.tr.updateView.dev }
        Segment { objectName: "channelStable"; value: "stable"; label: Texts.tr.updateView.stable }
    }
}
