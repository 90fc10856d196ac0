import QtQuick
import Halvory
import QtQuick.Controls

// Shown in the call window until the meeting page is built: the meeting's
// address, so the user can open it elsewhere.
Pane {
    id: page
    objectName: "callStandInPage"

    required property string meetUrl

    Label {
        objectName: "callStandInAddress"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, page.availableWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: page.meetUrl
    }
}
