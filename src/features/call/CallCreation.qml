import QtQuick
import QtQuick.Controls
import Halvory

// The conversations' call buttons: `createCall` shows the create-call dialog
// for the current organization's meeting server and reports the link it
// closed with ("" without one); with no meeting server it shows nothing and
// reports "" at once.
Item {
    id: creation
    objectName: "callCreation"
    signal linkCreated(string link)

    // Whether the dialog was shown.
    function createCall(startWithVideoMuted) {
        const base = App.pageHolders.meetingBaseUrl()
        if (base === "") {
            linkCreated("")
            return false
        }
        if (creation.dialog === null)
            creation.dialog = dialogComponent.createObject(creation) as CreateCallDialog
        if (creation.dialog === null)
            return false
        creation.dialog.meetingBaseUrl = base
        creation.dialog.startWithVideoMuted = startWithVideoMuted
        creation.dialog.open()
        return true
    }

    // Made on the first call asked for, then kept.
    property CreateCallDialog dialog: null
    Component {
        id: dialogComponent
        CreateCallDialog {
            parent: Overlay.overlay
            onFinished: link => creation.linkCreated(link)
        }
    }
}
