import QtQuick
import QtQuick.Controls
import Halvory

// What a failed load shows in place of its content: a short text saying
// what could not be loaded and "Try again". The text comes from the
// "failures" table, so it follows the interface language.
Column {
    id: notice
    objectName: "loadFailed"
    // The text of what failed, e.g. Texts.tr.failures.messages.
    property string text: Texts.tr.error
    signal retryRequested()

    spacing: 12
    width: Math.min(implicitWidth, parent ? parent.width - 32 : implicitWidth)

    Label {
        objectName: "loadFailedText"
        width: Math.min(implicitWidth, notice.parent ? notice.parent.width - 32 : implicitWidth)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: notice.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.colors.primaryText
    }
    Button {
        objectName: "tryAgain"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        text: Texts.tr.tryAgain
        font.family: Theme.fontFamily
        font.capitalization: Font.MixedCase
        background: Rectangle {
            radius: Theme.buttonRadius
            color: "transparent"
            border.color: Theme.colors.outlinedButtonOutline
        }
        onClicked: notice.retryRequested()
    }
}
