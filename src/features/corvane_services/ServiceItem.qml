import QtQuick
import QtQuick.Controls
import Halvory

// One card of the services grid: the service's icon (the fallback box while
// it loads or when it cannot be fetched or drawn), name, description and
// Open. Placeholders are drawn under a skeleton effect; their label stays.
Rectangle {
    id: card
    required property int serviceIndex
    required property string name
    required property string description
    required property string iconAddress
    required property bool isPlaceholder
    signal openRequested(int serviceIndex)

    objectName: "serviceItem_" + serviceIndex
    radius: 12
    color: Theme.colors.cardBackground
    // The light card is the page's own white: the outline keeps it a card.
    border.color: Theme.colors.divider
    border.width: 1

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: parent.width - 24
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Image {
                id: icon
                objectName: "serviceIcon"
                anchors.fill: parent
                source: card.isPlaceholder ? "" : card.iconAddress
                sourceSize.width: 64
                sourceSize.height: 64
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                visible: status === Image.Ready
            }
            Rectangle {
                objectName: "serviceIconFallback"
                anchors.fill: parent
                visible: icon.status !== Image.Ready
                radius: 12
                color: Theme.colors.surface
                Image {
                    anchors.centerIn: parent
                    source: App.icon("interests", Theme.colors.inactiveIcon)
                    sourceSize.width: 32
                    sourceSize.height: 32
                }
            }
        }

        Column {
            width: parent.width
            spacing: 4
            SequentialAnimation on opacity {
                running: card.isPlaceholder
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.4; duration: 700 }
                NumberAnimation { from: 0.4; to: 1; duration: 700 }
            }
            Label {
                objectName: "serviceName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: card.name
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.primaryText
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: card.description
                maximumLineCount: 4
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.colors.secondaryText
            }
        }

        Button {
            objectName: "serviceOpenButton"
            width: parent.width
            flat: true
            font.family: Theme.fontFamily
            font.pixelSize: 12
            // The style would print the label in capitals.
            font.capitalization: Font.MixedCase
            text: Texts.tr.open
            icon.source: App.icon("open_in_new", Theme.colors.primary)
            icon.width: 16
            icon.height: 16
            LayoutMirroring.enabled: true
            background: Rectangle {
                radius: Theme.buttonRadius
                color: "transparent"
                border.color: Theme.colors.outlinedButtonOutline
            }
            onClicked: card.openRequested(card.serviceIndex)
        }
    }
}
