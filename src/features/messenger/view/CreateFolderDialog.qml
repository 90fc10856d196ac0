import QtQuick
import Halvory

// A new folder: empty name, the first of the eight colours.
FolderFormDialog {
    objectName: "createFolderDialog"
    heading: Texts.tr.folders.newFolder
    confirmText: Texts.tr.folders.create
}
