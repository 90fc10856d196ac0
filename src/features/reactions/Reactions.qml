import QtQuick
import Halvory

// The reactions page, with a holder of its own for as long as it is shown.
ActivityListPage {
    id: page
    objectName: "reactionsPage"
    holder: App.pageHolders.reactions(page)
    title: Texts.tr.reactions.title
    emptyText: Texts.tr.reactions.empty
    failedText: Texts.tr.failures.reactions
    iconName: "smile"
    badgeColor: "#58A333"
}
