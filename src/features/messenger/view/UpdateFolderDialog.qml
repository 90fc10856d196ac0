import QtQuick
import Halvory

// An existing folder's name and colour; a colour outside the eight is kept
// unless a circle is tapped.
FolderFormDialog {
    objectName: "updateFolderDialog"
    required property string uuid
    folderUuid: uuid
    heading: Texts.tr.folders.editFolder
    confirmText: Texts.tr.folders.save
}
