import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One my-activity entry: a white icon in a coloured circle, the title in
// medium weight and the count.
Rectangle {
    id: item
    property string title
    property string iconName
    property color circleColor
    property int count
    property bool isCountMuted
    signal tapped()
    implicitHeight: 46
    radius: 8
    color: hover.hovered ? Theme.colors.selectedCardBackground : Theme.colors.cardBackground

    HoverHandler { id: hover }
    TapHandler { onTapped: item.tapped() }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            radius: 15
            color: item.circleColor
            Image {
                anchors.centerIn: parent
                sourceSize.width: 24
                sourceSize.height: 24
                source: App.icon(item.iconName, "white")
            }
        }
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: item.title
            elide: Text.ElideRight
            color: Theme.colors.primaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        UnreadBadge {
            count: item.count
            muted: item.isCountMuted
        }
    }
}
