pragma ComponentBehavior: Bound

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

    RowLayout {
        id: segments
        anchors.centerIn: parent
        spacing: 0
        Repeater {
            model: [
                { value: "dev", name: "channelDev", label: Texts.tr.updateView.dev },
                { value: "stable", name: "channelStable", label: Texts.tr.updateView.stable }
            ]
            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: toggle.channel === segment.modelData.value
                objectName: segment.modelData.name
                implicitWidth: Math.max(96, label.implicitWidth + 32)
                implicitHeight: 36
                radius: height / 2
                color: segment.selected ? Theme.colors.primaryContainer : "transparent"
                Label {
                    id: label
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: segment.modelData.label
                    font.family: Theme.fontFamily
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: segment.selected ? Theme.colors.onPrimaryContainer : Theme.colors.primaryText
                }
                TapHandler {
                    onTapped: if (!segment.selected) toggle.chosen(segment.modelData.value)
                }
            }
        }
    }
}
