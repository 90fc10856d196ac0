import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Halvory

// The sign-in screen of the current organization: e-mail and password, one
// button per external login method of the server, and leaving the
// organization. A view over the authorization holder (`auth`, app.authCubit
// unless given); failures show through its `errorMessage`.
Page {
    id: view
    objectName: "authView"
    property var auth: app.authCubit ? app.authCubit : null
    property bool passwordHidden: true
    property string emailError: ""
    property bool passwordMissing: false
    // A password sign-in of this screen runs in the holder.
    property bool awaitingLogin: false
    // The organization whose server settings were last asked for.
    property var settingsLoadedFor: undefined

    readonly property var organization: auth ? auth.selectedOrganization : null
    readonly property var settings: auth ? auth.serverSettings : null
    readonly property bool loadingSettings: !!auth && auth.serverSettingsPending
    readonly property bool loginPending: !!auth && auth.isPending
    readonly property var externalMethods: settings && settings.externalAuthenticationMethods
        ? settings.externalAuthenticationMethods : []
    // The selection of the organizations holder: a change reloads the settings.
    readonly property real selectedOrganizationId: app.selectedOrganizationId

    background: Rectangle { color: theme.colors.scaffoldBackground }

    Component.onCompleted: loadSettings()
    onSelectedOrganizationIdChanged: loadSettings()
    // Later, not inside the holder's state signal (see PasteBaseUrlView).
    onLoginPendingChanged: if (!loginPending && awaitingLogin) Qt.callLater(loginEnded)

    function loadSettings() {
        if (!auth || settingsLoadedFor === selectedOrganizationId)
            return
        settingsLoadedFor = selectedOrganizationId
        auth.getServerSettings()
    }

    function submit() {
        if (!auth || loginPending)
            return
        emailError = signInForms.emailError(emailField.text)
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
            app.router.go("/messenger")
        }
    }

    function signInWith(method) {
        if (!auth || !settings)
            return
        auth.startOidcMobileFlow(method.loginUrl, settings.realmUri, ok => {
            if (ok)
                app.router.pushNamed("/paste-token")
        })
    }

    function leaveOrganization() {
        if (auth)
            auth.clearBaseUrl()
        app.router.go("/paste-base-url")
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
            color: theme.colors.cardBackground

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
                        imageUrl: view.organization && view.organization.imageUrl ? view.organization.imageUrl : ""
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
                    visible: !!view.organization
                    Label {
                        text: texts.tr.auth.currentServer
                        color: theme.colors.primaryText
                        font.family: theme.fontFamily
                    }
                    Label {
                        objectName: "currentServerUrl"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: view.organization && view.organization.baseUrl ? view.organization.baseUrl : ""
                        elide: Text.ElideMiddle
                        color: theme.colors.tertiaryText
                        font.family: theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                Label {
                    objectName: "authTitle"
                    text: texts.tr.login
                    color: theme.colors.onSurface
                    font.family: theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FormLabel { text: texts.tr.auth.email }
                    ThemedTextField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        placeholderText: texts.tr.auth.emailHint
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
                    FormLabel { text: texts.tr.password }
                    ThemedTextField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        placeholderText: texts.tr.auth.passwordHint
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
                            tooltip: view.passwordHidden ? texts.tr.auth.showPassword : texts.tr.auth.hidePassword
                            onClicked: view.passwordHidden = !view.passwordHidden
                        }
                    }
                    FieldError {
                        objectName: "passwordError"
                        Layout.fillWidth: true
                        text: view.passwordMissing ? texts.tr.passwordCannotBeEmpty : ""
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
                    text: texts.tr.login
                    pending: view.loginPending
                    onClicked: view.submit()
                }

                Repeater {
                    model: view.loadingSettings ? [] : view.externalMethods
                    ThemedOutlinedButton {
                        required property var modelData
                        required property int index
                        objectName: "externalLogin_" + index
                        Layout.fillWidth: true
                        Layout.preferredHeight: 44
                        topInset: 0
                        bottomInset: 0
                        text: texts.arg(texts.tr.auth.loginWith, { method: modelData.displayName })
                        onClicked: view.signInWith(modelData)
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
                    font.family: theme.fontFamily
                    icon.source: app.icon("logout", theme.colors.error)
                    icon.color: "transparent"
                    text: texts.tr.auth.logoutFromOrganization
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Image { sourceSize: Qt.size(20, 20); source: leave.icon.source }
                        Label {
                            text: leave.text
                            color: theme.colors.error
                            font: leave.font
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: theme.buttonRadius
                        color: leave.down ? Qt.alpha(theme.colors.error, 0.08) : "transparent"
                        border.width: 1
                        border.color: theme.colors.error
                    }
                    onClicked: view.leaveOrganization()
                }
            }
        }
    }
}
