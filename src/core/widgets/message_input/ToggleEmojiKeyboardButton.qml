import QtQuick
import Halvory

// Opens and closes the emoji panel, on the press. It shows the keyboard
// while the panel is on screen and the smile otherwise, and a press does
// what the icon shows: a narrow panel that the field's focus put away
// (an emoji was picked) comes back rather than being closed unseen. The
// icons cross-fade while the incoming one turns a quarter turn into place.
TapEffectIcon {
    id: button
    objectName: "toggleEmojiKeyboardButton"
    required property EmojiKeyboardCubit emojiState
    // The composer's field, which gets the focus back when a narrow panel closes.
    required property Item field
    property bool narrow: false
    // Whether the composer shows the panel now.
    property bool panelOpen: emojiState.showEmojiKeyboard
    readonly property bool showsKeyboard: panelOpen
    padding: 6
    implicitWidth: 36
    implicitHeight: 36

    onTapDown: {
        // As the press found it: the focus moved below changes panelOpen.
        const open = panelOpen
        if (narrow) {
            if (open)
                field.forceActiveFocus()
            else
                field.focus = false
        }
        // Meant to be shown but put away by the focus: dropping the focus
        // brings it back.
        if (narrow && !open && emojiState.showEmojiKeyboard)
            return
        emojiState.toggleFromButton(narrow)
    }

    Image {
        objectName: "emojiToggleKeyboardIcon"
        anchors.centerIn: parent
        source: App.icon("keyboard", Theme.colors.inactiveIcon)
        sourceSize.width: 24
        sourceSize.height: 24
        opacity: button.showsKeyboard ? 1 : 0
        rotation: button.showsKeyboard ? 0 : -90
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Behavior on rotation { NumberAnimation { duration: 200 } }
    }
    Image {
        objectName: "emojiToggleSmileIcon"
        anchors.centerIn: parent
        source: App.icon("smile", Theme.colors.inactiveIcon)
        sourceSize.width: 24
        sourceSize.height: 24
        opacity: button.showsKeyboard ? 0 : 1
        rotation: button.showsKeyboard ? -90 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Behavior on rotation { NumberAnimation { duration: 200 } }
    }
}
