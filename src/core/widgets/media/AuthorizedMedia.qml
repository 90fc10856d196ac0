import QtQuick
import Halvory

// A video attachment of a message: its inline preview.
AuthorizedVideoPreview {
    property string href: ""
    fileUrl: href
}
