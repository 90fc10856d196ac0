import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The page of the route "/paste-token": the login code that the browser
// sign-in showed is pasted or typed here and handed to the authorization
// holder (`auth`), which shows its failures in
// `parseTokenError`.
Page {
    id: view
    objectName: "pasteCodeView"
    // Null while the accounts subsystem is absent.
    required property AuthCubit auth
    property bool submitting: false
    property bool awaitingParse: false
    readonly property string code: codeField.text.trim()
    readonly property bool parsePending: !!auth && auth.isParseTokenPending

    background: Rectangle { color: Theme.colors.scaffoldBackground }
    header: ThemedAppBar {
        title: Texts.tr.auth.pasteCodeHere
        leading: TapEffectIcon {
            objectName: "pasteCodeBack"
            padding: 8
            source: App.icon("arrow_left", Theme.colors.onSurface)
            onTapped: App.router.pop()
        }
    }

    Component.onCompleted: codeField.forceActiveFocus()
    onParsePendingChanged: if (!parsePending && awaitingParse) parseEnded()

    // The clipboard's trimmed text fills the field; the clipboard is emptied
    // either way, so the code does not stay there.
    function paste() {
        const clip = SignInForms.clipboardText()
        if (clip !== "") {
            codeField.text = clip
            codeField.cursorPosition = clip.length
        }
        SignInForms.clearClipboard()
    }

    function submit() {
        const text = code
        if (!auth || text === "" || submitting)
            return
        submitting = true
        auth.parsePastedZulipCode(text)
        awaitingParse = auth.isParseTokenPending
        if (!awaitingParse)
            parseEnded()
    }

    function parseEnded() {
        awaitingParse = false
        submitting = false
        if (auth && auth.isAuthorized)
            App.router.go("/messenger")
    }

    MouseArea {
        anchors.fill: parent
        onClicked: view.forceActiveFocus()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.implicitHeight + 48)
        clip: true

        Rectangle {
            id: card
            width: Math.min(520, view.width - 32)
            x: (view.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            implicitHeight: column.implicitHeight + 48
            radius: 16
            color: Theme.colors.cardBackground

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 24
                spacing: 12

                Label {
                    objectName: "pasteCodeHeading"
                    Layout.fillWidth: true
                    text: Texts.tr.auth.enterOrPasteCode
                    wrapMode: Text.Wrap
                    color: Theme.colors.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.fillWidth: true
                    text: Texts.tr.auth.pasteCodeExplanation
                    wrapMode: Text.Wrap
                    color: Theme.colors.secondaryText
                    font.family: Theme.fontFamily
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FormLabel { text: Texts.tr.auth.token }
                    ThemedTextField {
                        id: codeField
                        objectName: "codeField"
                        Layout.fillWidth: true
                        placeholderText: Texts.tr.auth.codeHint
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        rightPadding: actions.width + 8
                        onAccepted: view.submit()
                        Row {
                            id: actions
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            FieldActionButton {
                                objectName: "pasteCodeButton"
                                iconName: "content_paste"
                                tooltip: Texts.tr.auth.paste
                                onClicked: view.paste()
                            }
                            FieldActionButton {
                                objectName: "clearCodeButton"
                                visible: view.code !== ""
                                iconName: "close"
                                tooltip: Texts.tr.auth.clear
                                onClicked: codeField.text = ""
                            }
                        }
                    }
                }
                AuthErrorBox {
                    objectName: "parseTokenErrorBox"
                    Layout.fillWidth: true
                    message: view.auth && view.auth.parseTokenError ? view.auth.parseTokenError : ""
                }
                PendingButton {
                    objectName: "pasteCodeLogin"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    topInset: 0
                    bottomInset: 0
                    text: Texts.tr.login
                    actionEnabled: view.code !== "" && !view.submitting
                    pending: view.submitting || view.parsePending
                    onClicked: view.submit()
                }
            }
        }
    }
}
