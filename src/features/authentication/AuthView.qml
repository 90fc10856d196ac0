pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The sign-in screen of the current organization: e-mail and password, one
// button per external login method of the server, and leaving the
// organization. A view over the authorization holder (`auth`); failures
// show through its `errorMessage`.
Page {
    id: view
    objectName: "authView"
    // Null while the accounts subsystem is absent.
    required property AuthCubit auth
    property bool passwordHidden: true
    property string emailError: ""
    property bool passwordMissing: false
    // A password sign-in of this screen runs in the holder.
    property bool awaitingLogin: false
    // The organization whose server settings were last asked for.
    property var settingsLoadedFor: undefined

    readonly property bool hasOrganization: !!auth && auth.selectedOrganization.present
    readonly property string organizationImageUrl: auth ? auth.selectedOrganization.imageUrl : ""
    readonly property string organizationBaseUrl: auth ? auth.selectedOrganization.baseUrl : ""
    readonly property bool settingsLoaded: !!auth && auth.serverSettings.loaded
    readonly property bool loadingSettings: !!auth && auth.serverSettingsPending
    readonly property bool loginPending: !!auth && auth.isPending
    // The selection of the organizations holder: a change reloads the settings.
    readonly property real selectedOrganizationId: App.selectedOrganizationId

    background: Rectangle { color: Theme.colors.scaffoldBackground }

    Component.onCompleted: loadSettings()
    onSelectedOrganizationIdChanged: loadSettings()
    // Later, not inside the holder's state signal (see PasteBaseUrlView).
    onLoginPendingChanged: if (!loginPending && awaitingLogin) loginEndedLater.start()
    Timer { id: loginEndedLater; interval: 0; onTriggered: view.loginEnded() }

    function loadSettings() {
        if (!auth || settingsLoadedFor === selectedOrganizationId)
            return
        settingsLoadedFor = selectedOrganizationId
        auth.getServerSettings()
    }

    function submit() {
        if (!auth || loginPending)
            return
        emailError = SignInForms.emailError(emailField.text)
        passwordMissing = passwordField.text === ""
        if (emailError !== "" || passwordMissing)
            return
        auth.login(emailField.text.trim(), passwordField.text)
        awaitingLogin = auth.isPending
        if (!awaitingLogin)
            loginEnded()
    }

    function loginEnded() {
        awaitingLogin = false
        if (auth && auth.isAuthorized) {
            view.forceActiveFocus()
            App.router.go("/messenger")
        }
    }

    function signInWith(loginUrl) {
        if (!auth || !settingsLoaded)
            return
        auth.startOidcMobileFlow(loginUrl, auth.serverSettings.realmUri, ok => {
            if (ok)
                App.router.pushNamed("/paste-token")
        })
    }

    function leaveOrganization() {
        if (auth)
            auth.clearBaseUrl()
        App.router.go("/paste-base-url")
    }

    // A press outside the fields takes the keyboard focus away from them.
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
            width: Math.min(420, view.width - 32)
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

                Item {
                    Layout.fillWidth: true
                    implicitHeight: 20
                    BusyIndicator {
                        objectName: "settingsLoadIndicator"
                        anchors.right: parent.right
                        width: 20
                        height: 20
                        padding: 0
                        visible: view.loadingSettings
                        running: visible
                    }
                }

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 90
                    implicitHeight: 90
                    OrganizationImage {
                        id: orgImage
                        objectName: "authOrganizationImage"
                        anchors.fill: parent
                        imageUrl: view.organizationImageUrl
                        showPlaceholder: false
                    }
                    CorvaneLogo {
                        objectName: "authProductLogo"
                        anchors.fill: parent
                        duration: 300
                        visible: orgImage.failed
                    }
                }

                RowLayout {
                    objectName: "currentServerRow"
                    Layout.fillWidth: true
                    visible: view.hasOrganization
                    Label {
                        text: Texts.tr.auth.currentServer
                        color: Theme.colors.primaryText
                        font.family: Theme.fontFamily
                    }
                    Label {
                        objectName: "currentServerUrl"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: view.organizationBaseUrl
                        elide: Text.ElideMiddle
                        color: Theme.colors.tertiaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                Label {
                    objectName: "authTitle"
                    text: Texts.tr.login
                    color: Theme.colors.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FormLabel { text: Texts.tr.auth.email }
                    ThemedTextField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        placeholderText: Texts.tr.auth.emailHint
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        KeyNavigation.tab: passwordField
                        onAccepted: passwordField.forceActiveFocus()
                    }
                    FieldError {
                        objectName: "emailError"
                        Layout.fillWidth: true
                        text: view.emailError
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FormLabel { text: Texts.tr.password }
                    ThemedTextField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        placeholderText: Texts.tr.auth.passwordHint
                        echoMode: view.passwordHidden ? TextInput.Password : TextInput.Normal
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                        rightPadding: toggle.width + 8
                        onAccepted: view.submit()
                        FieldActionButton {
                            id: toggle
                            objectName: "passwordToggle"
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            iconName: view.passwordHidden ? "visibility_off" : "visibility"
                            tooltip: view.passwordHidden ? Texts.tr.auth.showPassword : Texts.tr.auth.hidePassword
                            onClicked: view.passwordHidden = !view.passwordHidden
                        }
                    }
                    FieldError {
                        objectName: "passwordError"
                        Layout.fillWidth: true
                        text: view.passwordMissing ? Texts.tr.passwordCannotBeEmpty : ""
                    }
                }

                AuthErrorBox {
                    objectName: "authErrorBox"
                    Layout.fillWidth: true
                    message: view.auth && view.auth.errorMessage ? view.auth.errorMessage : ""
                }

                PendingButton {
                    objectName: "loginButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    topInset: 0
                    bottomInset: 0
                    text: Texts.tr.login
                    pending: view.loginPending
                    onClicked: view.submit()
                }

                Repeater {
                    model: view.loadingSettings || !view.auth ? null : view.auth.externalMethods
                    ThemedOutlinedButton {
                        required property string displayName
                        required property string loginUrl
                        required property int index
                        objectName: "externalLogin_" + index
                        Layout.fillWidth: true
                        Layout.preferredHeight: 44
                        topInset: 0
                        bottomInset: 0
                        text: Texts.arg(Texts.tr.auth.loginWith, { method: displayName })
                        onClicked: view.signInWith(loginUrl)
                    }
                }

                Button {
                    id: leave
                    objectName: "logoutFromOrganization"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    topInset: 0
                    bottomInset: 0
                    flat: true
                    font.family: Theme.fontFamily
                    icon.source: App.icon("logout", Theme.colors.error)
                    icon.color: "transparent"
                    text: Texts.tr.auth.logoutFromOrganization
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Image { sourceSize.width: 20; sourceSize.height: 20; source: leave.icon.source }
                        Label {
                            textFormat: Text.PlainText
                            text: leave.text
                            color: Theme.colors.error
                            font: leave.font
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: Theme.buttonRadius
                        color: leave.down ? Qt.alpha(Theme.colors.error, 0.08) : "transparent"
                        border.width: 1
                        border.color: Theme.colors.error
                    }
                    onClicked: view.leaveOrganization()
                }
            }
        }
    }
}
