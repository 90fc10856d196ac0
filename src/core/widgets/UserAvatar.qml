import QtQuick
import Halvory

// A round avatar: the image at `imageUrl` over light grey, or the fallback
// icon on the fallback colour when there is no image. The data layer makes
// avatar URLs absolute against their own organization when they arrive; a
// server-relative path still gets `organizationBaseUrl` in front, and with
// none it shows no picture rather than guess the server from what is on
// screen now.
Rectangle {
    id: avatar
    property string imageUrl: ""
    property string organizationBaseUrl: ""
    property real size: 40
    property color fallbackColor: Theme.colors.primaryContainer
    property string fallbackIcon: "account_circle"
    readonly property string resolvedUrl: imageUrl === "" ? ""
        : (imageUrl.startsWith("http") ? imageUrl : (organizationBaseUrl === "" ? "" : organizationBaseUrl + imageUrl))
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    // The theme's icon colour, unless it would vanish into the fallback
    // colour (a chat's own pastel colour in the dark theme).
    readonly property color fallbackIconColor: {
        const icon = Theme.colors.onPrimaryContainer
        if (Math.abs(luminance(icon) - luminance(fallbackColor)) >= 0.35)
            return icon
        return luminance(fallbackColor) > 0.5 ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(1, 1, 1, 0.9)
    }
    color: resolvedUrl !== "" ? "#EEEEEE" : fallbackColor
    clip: true

    function luminance(c: color): real {
        return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b
    }

    Image {
        id: picture
        objectName: "avatarImage"
        anchors.fill: parent
        // Drawn round by the item below, never as it is.
        visible: false
        // Through the program's reader, which names the format from the
        // first bytes: a link without a suffix would make the stock reader
        // load every image-format plugin to ask each.
        source: avatar.resolvedUrl === "" ? "" : "image://avatar/" + encodeURIComponent(avatar.resolvedUrl)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    RoundedImage {
        objectName: "avatarPicture"
        anchors.fill: parent
        visible: avatar.resolvedUrl !== ""
        source: picture
        radius: width / 2
    }
    Image {
        objectName: "avatarFallback"
        anchors.centerIn: parent
        visible: avatar.resolvedUrl === ""
        sourceSize.width: Math.round(avatar.size * 0.6)
        sourceSize.height: Math.round(avatar.size * 0.6)
        source: App.icon(avatar.fallbackIcon, avatar.fallbackIconColor)
    }
}
