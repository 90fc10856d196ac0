import QtQuick
import Halvory

// A new folder: empty name, the first of the eight colours.
FolderFormDialog {
    objectName: "createFolderDialog"
    title: Texts.tr.folders.newFolder
    confirmText: Texts.tr.folders.create
}
