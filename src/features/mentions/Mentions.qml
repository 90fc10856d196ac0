import QtQuick
import Halvory

// The mentions page, with a holder of its own for as long as it is shown.
ActivityListPage {
    id: page
    objectName: "mentionsPage"
    holder: App.pageHolders.mentions(page)
    title: Texts.tr.mentions.title
    emptyText: Texts.tr.mentions.empty
    failedText: Texts.tr.failures.mentions
    iconName: "alternate_email"
    badgeColor: "#F0CA4C"
}
