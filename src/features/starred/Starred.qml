import QtQuick
import Halvory

// The starred messages page, with a holder of its own for as long as it is shown.
ActivityListPage {
    id: page
    objectName: "starredPage"
    holder: App.pageHolders.starred(page)
    title: Texts.tr.starred.title
    emptyText: Texts.tr.starred.empty
    failedText: Texts.tr.failures.starred
    iconName: "selected_bookmark_icon"
    badgeColor: "#F04C4C"
}
