import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Halvory

// Asks for a call name and turns it into a meeting link on the
// organization's meeting server. "Create", and Enter in the name field alike,
// close with the link and open the call (the window on wide layouts, the
// "/call" page on narrow ones): a link posted without its caller in the call
// would leave the colleagues who join waiting. The name is checked on submit
// only.
ThemedDialog {
    id: dialog
    objectName: "createCallDialog"

    property bool startWithVideoMuted: true
    property string meetingBaseUrl
    // The link the dialog closed with; "" when it closed without one.
    property string link
    // Set by a refused submit; the text follows the language.
    property bool nameRefused: false
    // When the dialog has closed, with its link or "".
    signal finished(string link)

    // The style fills the title's and the buttons' bands with its dialog
    // colour, which follows this, square over the rounded corners: left
    // clear, the theme's surface shows through from top to bottom.
    Material.background: "transparent"
    modal: true
    anchors.centerIn: parent
    width: 350
    title: startWithVideoMuted ? Texts.tr.call.createCallDialog.createCall
                               : Texts.tr.call.createCallDialog.createVideoCall
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        link = ""
        nameRefused = false
        nameField.text = ""
    }
    onOpened: nameField.forceActiveFocus()
    onClosed: finished(link)

    function submit(openCall) {
        if (nameField.text.trim() === "") {
            nameRefused = true
            // The button took the focus; the name is what needs typing.
            nameField.forceActiveFocus()
            return
        }
        nameRefused = false
        link = MeetingPageRules.meetingLink(meetingBaseUrl, nameField.text, startWithVideoMuted)
        const created = link
        const narrow = App.screenSize(dialog.parent ? dialog.parent.width : 0) > 2
        close()
        if (!openCall)
            return
        if (narrow)
            App.router.push("/call", created)
        else if (App.callCubit)
            App.callCubit.openCall("", created)
    }

    Column {
        width: parent.width
        spacing: 4
        TextField {
            id: nameField
            objectName: "callNameField"
            width: parent.width
            placeholderText: Texts.tr.call.createCallDialog.callName
            font.family: Theme.fontFamily
            EnterKey.type: Qt.EnterKeyDone
            onAccepted: dialog.submit(true)
        }
        Label {
            objectName: "callNameError"
            visible: dialog.nameRefused
            textFormat: Text.PlainText
            text: dialog.nameRefused ? Texts.tr.call.createCallDialog.callNameEmpty : ""
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.error
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "createCallCancel"
            flat: true
            font.capitalization: Font.MixedCase
            text: Texts.tr.call.createCallDialog.cancel
            onClicked: dialog.close()
        }
        Button {
            objectName: "createCallCreate"
            highlighted: true
            font.capitalization: Font.MixedCase
            text: Texts.tr.call.createCallDialog.create
            onClicked: dialog.submit(true)
        }
    }
}
