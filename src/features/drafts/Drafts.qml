pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Halvory

// The drafts page: the app-wide drafts as cards, "No drafts", or what
// could not be loaded with "Try again". It loads nothing itself but that; Open, Edit and Delete go to the drafts holder and the
// conversations. Deleting asks for no confirmation.
Page {
    id: page
    objectName: "draftsPage"
    property DraftsCubit holder: App.draftsCubit
    property DraftOpener opener: App.pageHolders.draftOpener
    // The window's class, not the page's own width: in the messenger's pane
    // the page is narrow while the layout is wide.
    readonly property int layoutClass: App.screenSize(Window.window ? Window.width : width)
    readonly property bool narrow: layoutClass > 2
    // The route showing the page; "" in the messenger's pane.
    property string routeName: ""

    // A wide layout opens the draft's chat in the messenger's pane: a
    // pushed page steps back to the messenger first, so the chat is not
    // hidden under it.
    function openDraft(draftId: double) {
        if (page.opener === null)
            return
        if (page.routeName !== "" && !page.narrow) {
            App.router.pop()
            App.appShellController.goToBranch(1)
        }
        page.opener.open(draftId, page.layoutClass)
    }
    background: Rectangle { color: Theme.colors.scaffoldBackground }

    header: HalvoryAppBar {
        centerTitle: true
        ActivityBadgeTitle {
            badgeColor: "#B86BEF"
            iconName: "pencil_filled"
            text: Texts.tr.drafts.title
        }
    }

    ListView {
        objectName: "draftsList"
        anchors.fill: parent
        anchors.margins: 12
        visible: page.holder !== null && page.holder.count > 0
        model: page.holder ? page.holder.draftList : null
        spacing: 8
        clip: true
        delegate: DraftCard {
            id: card
            width: ListView.view.width
            narrow: page.narrow
            onOpenRequested: page.openDraft(card.draftId)
            onEditRequested: {
                if (card.draftId < 0)
                    return
                editDialog.draftId = card.draftId
                editDialog.initialText = card.content
                editDialog.open()
            }
            onDeleteRequested: if (card.draftId >= 0) page.holder.remove(card.draftId)
        }
    }

    Label {
        objectName: "draftsEmpty"
        anchors.centerIn: parent
        visible: page.holder === null || (page.holder.count === 0 && !page.holder.loadFailed)
        text: Texts.tr.drafts.empty
        font.family: Theme.fontFamily
        font.pixelSize: 16
        color: Theme.colors.secondaryText
    }

    // A list that could not load is said, not shown as "No drafts"; the
    // drafts listed before stay.
    LoadFailedNotice {
        objectName: "draftsFailed"
        anchors.centerIn: parent
        visible: page.holder !== null && page.holder.loadFailed && page.holder.count === 0
        text: Texts.tr.failures.drafts
        onRetryRequested: page.holder.reload()
    }

    ErrorSnackBar { id: failureBar; parent: Overlay.overlay }
    Connections {
        target: page.holder as QtObject
        function onFailureShown(text: string) { failureBar.showMessage(text) }
    }

    EditDraftDialog {
        id: editDialog
        property double draftId: -1
        parent: Overlay.overlay
        onEdited: text => page.holder.edit(editDialog.draftId, text)
    }
}
