pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// One build of the version chooser; a tap installs it.
ItemDelegate {
    id: row
    required property int index
    required property string version
    required property string shortVersion
    required property bool isLatest
    // Only a signed list recommends a build or installs one on a tap.
    property bool secured: true
    signal tapped(int row)

    objectName: "versionRow_" + row.version
    enabled: row.secured
    onClicked: row.tapped(row.index)

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            spacing: 8
            Label {
                objectName: "versionTitle"
                textFormat: Text.PlainText
                text: row.version
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: row.isLatest ? Font.Bold : Font.Medium
                color: Theme.colors.primaryText
            }
            LatestBadge {
                visible: row.isLatest
                text: Texts.tr.updateView.latest
            }
        }
        Label {
            objectName: "versionShort"
            visible: row.shortVersion !== ""
            textFormat: Text.PlainText
            text: row.shortVersion
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.secondaryText
        }
        RowLayout {
            objectName: "versionRecommended"
            visible: row.isLatest && row.secured
            spacing: 4
            Image {
                sourceSize.width: 16; sourceSize.height: 16
                source: App.icon("award", Theme.colors.primary)
            }
            Label {
                text: Texts.tr.updateView.recommendedBuild
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.primary
            }
        }
    }

    ThemedDivider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
