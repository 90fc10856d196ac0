import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The organization link field of the link screen and the add-organization
// dialog: caption, field, paste and clear buttons, and "Link is not valid"
// under it. Every change of the text re-validates it by the shared rule.
ColumnLayout {
    id: root
    property alias text: field.text
    readonly property string trimmed: field.text.trim()
    // Set by validate(); an empty text is never invalid.
    property bool invalid: false
    readonly property bool canSubmit: trimmed !== "" && !invalid
    signal submitted()
    spacing: 4

    function validate(text) {
        const link = text.trim()
        invalid = link !== "" && !SignInForms.isValidOrganizationLink(link)
    }

    // The clipboard's trimmed text replaces the field's, caret at its end;
    // an empty clipboard changes nothing. The clipboard keeps its content.
    function paste() {
        const clip = SignInForms.clipboardText()
        if (clip === "")
            return
        field.text = clip
        field.cursorPosition = clip.length
    }

    function clear() { field.text = "" }
    function focusField() { field.forceActiveFocus() }

    FormLabel {
        text: Texts.tr.organizations.addDialog.linkLabel
    }

    ThemedTextField {
        id: field
        objectName: "organizationLinkField"
        Layout.fillWidth: true
        placeholderText: Texts.tr.organizations.addDialog.linkHint
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        rightPadding: actions.width + 8
        onTextChanged: root.validate(text)
        onAccepted: root.submitted()

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            FieldActionButton {
                objectName: "pasteLinkButton"
                iconName: "content_paste"
                tooltip: Texts.tr.auth.paste
                onClicked: root.paste()
            }
            FieldActionButton {
                objectName: "clearLinkButton"
                visible: root.trimmed !== ""
                iconName: "close"
                tooltip: Texts.tr.auth.clear
                onClicked: root.clear()
            }
        }
    }

    FieldError {
        objectName: "linkError"
        Layout.fillWidth: true
        text: root.invalid ? Texts.tr.organizations.addDialog.linkInvalid : ""
    }
}
