pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Halvory

// The messages of one conversation, newest at the bottom. It jumps once to
// the first unread message (else the newest), asks for an older page when
// the oldest row shows (also once when the rows do not fill it), reports
// rows more than half visible while unread and the user can see the list
// (what came while it could not is reported when it can), shows the day
// while scrolling (2 s) and a button back to the newest message.
Item {
    id: list
    objectName: "messagesList"
    required property MessageListModel listModel
    required property MessageRowActions actions
    property bool showTopic: true
    property bool isSelectMode: false
    property bool reportsRead: true
    property int idleMs: 2000
    property bool isScrolling: false
    // The day of the rows on screen, kept as a time so that its label
    // follows a change of language.
    property double currentDayTimestamp: -1
    readonly property string currentDayLabel: currentDayTimestamp < 0 ? ""
        : listModel.dayLabel(currentDayTimestamp, Texts.languageCode)
    property bool showScrollToBottom: false
    readonly property alias view: view
    property bool jumped: false
    signal scrolledToBottom()
    // The newest row came into sight while the list is seen: read to the end.
    signal readToBottom()
    // The readers dialog of a message; the list shows it unless told not to.
    signal readersRequested(double messageId)
    property bool opensReaders: true
    property MessageContextMenu openMenu: null
    property UserCardPopup openCard: null
    onReadersRequested: messageId => {
        if (list.opensReaders)
            list.openReaders(messageId)
    }

    function popupHost(): Item {
        return list.Window.window ? list.Window.window.contentItem : list
    }

    function openReaders(messageId: double) {
        const dialog = readersComponent.createObject(list.popupHost()) as MessageReadersModal
        if (dialog !== null)
            dialog.openFor(messageId)
    }

    // The card of a mentioned user, at the pointer; its user is fetched now.
    function openUserCard(userId: double, position: point) {
        const cards = App.messageDialogs.userCards
        if (cards === null)
            return
        if (list.openCard !== null)
            list.openCard.close()
        const host = list.popupHost()
        const at = list.mapToItem(host, position.x, position.y)
        list.openCard = cardComponent.createObject(host, { card: cards.open(userId), anchorPoint: Qt.point(at.x, at.y) }) as UserCardPopup
        if (list.openCard !== null)
            list.openCard.open()
    }

    // The card's "Open chat": wide, the messenger shows the conversation
    // (from a list on another page too); narrower, "/chat" is pushed.
    function openChatWith(userId: double) {
        const layout = App.screenSize(list.Window.window ? list.Window.window.width : list.width)
        if (layout < 2)
            App.appShellController.goToBranch(1)
        App.conversationOpener.openUserChat(layout, userId, App.pageHolders.ownUserId())
    }

    // A deletion is asked for once before it is sent.
    function confirmDelete(messageId: double) {
        const dialog = deleteComponent.createObject(list.popupHost()) as DeleteMessageDialog
        if (dialog === null)
            return
        dialog.confirmed.connect(() => list.actions.deleteMessage(messageId))
        dialog.open()
    }
    Component {
        id: deleteComponent
        DeleteMessageDialog {}
    }
    Component {
        id: readersComponent
        MessageReadersModal {}
    }
    Component {
        id: cardComponent
        UserCardPopup { onOpenChat: userId => list.openChatWith(userId) }
    }
    HoverHandler { id: pointerTracker }

    // One menu at a time, over the whole window.
    function openMenuFor(messageId: double, position: point, starred: bool, own: bool, selected: string) {
        list.closeMenu()
        const host = list.Window.window ? list.Window.window.contentItem : list
        const menu = menuComponent.createObject(host, { actions: list.actions, messageId: messageId, position: position,
                                                        isStarred: starred, isMyMessage: own }) as MessageContextMenu
        if (menu === null)
            return
        menu.z = 1000
        menu.reply.connect(() => list.actions.reply(messageId, selected))
        menu.edit.connect(() => list.actions.edit(messageId))
        menu.copy.connect(() => list.actions.copy(messageId))
        menu.forward.connect(() => list.actions.forward(messageId, selected))
        menu.toggleStar.connect(() => list.actions.toggleStar(messageId, starred))
        menu.deleteMessage.connect(() => list.confirmDelete(messageId))
        menu.select.connect(() => list.actions.select(messageId))
        menu.showReaders.connect(() => list.readersRequested(messageId))
        menu.emojiSelected.connect(name => list.actions.addReaction(messageId, name))
        menu.closeRequested.connect(() => list.closeMenu())
        list.openMenu = menu
    }

    // A row's menu goes with its list.
    Component.onDestruction: closeMenu()

    function closeMenu() {
        if (list.openMenu !== null) {
            list.openMenu.destroy()
            list.openMenu = null
        }
    }

    Component {
        id: menuComponent
        MessageContextMenu { actions: list.actions }
    }

    ErrorSnackBar { id: snackBar }
    Connections {
        target: list.actions
        function onUserCardRequested(userId: double) {
            list.openUserCard(userId, pointerTracker.point.position)
        }
        // Narrow layouts join a call on a page of its own.
        function onCallPageRequested(link: string) {
            App.router.pushNamed("/call", {}, link)
        }
        function onExternalLinkRequested(link: string, askFirst: bool) {
            App.messageDialogs.openExternalLink(link, list, askFirst)
        }
        function onFailed(message: string) {
            snackBar.show({ response: { data: { msg: message !== "" ? message : undefined } } })
        }
    }

    function rowVisible(index: int): bool {
        const item = view.itemAtIndex(index)
        return item !== null && list.visibleFraction(item) > 0
    }

    function visibleFraction(item: Item): real {
        const top = item.y - view.contentY
        const bottom = top + item.height
        const shown = Math.min(bottom, view.height) - Math.max(top, 0)
        return item.height > 0 ? Math.max(0, shown) / item.height : 0
    }

    // Seen: more than half of it shows, or it fills more than half the
    // list (a message taller than two screens never shows half of itself).
    function seenRow(item: Item): bool {
        const fraction = list.visibleFraction(item)
        return fraction > 0.5 || fraction * item.height > view.height / 2
    }

    // Reports and the day label, for every row on screen.
    function checkVisibleRows() {
        if (view.count === 0)
            return
        const a = view.indexAt(1, view.contentY + 1)
        const b = view.indexAt(1, view.contentY + view.height - 1)
        const first = a < 0 || b < 0 ? 0 : Math.min(a, b)
        const last = a < 0 || b < 0 ? view.count - 1 : Math.max(a, b)
        let day = list.currentDayTimestamp
        let newestSeen = false
        for (let i = first; i <= last; ++i) {
            const item = view.itemAtIndex(i) as MessageRowDelegate
            if (item === null || !list.seenRow(item))
                continue
            day = item.timestamp
            newestSeen = newestSeen || i === 0
            if (list.reportsRead && sight.seen && !item.isRead)
                list.listModel.reportRead(item.messageId)
        }
        if (newestSeen && list.reportsRead && sight.seen && list.jumped)
            list.readToBottom()
        // Once per check: the label is worked out and laid out for one row.
        if (day !== list.currentDayTimestamp)
            list.currentDayTimestamp = day
    }

    function updateScrollButton() {
        const shown = view.count > 0 && !list.rowVisible(0)
        if (shown !== list.showScrollToBottom)
            list.showScrollToBottom = shown
    }

    function maybeLoadMore() {
        if (view.count === 0 || list.listModel.loadingMore)
            return
        if (list.rowVisible(view.count - 1))
            list.listModel.loadMore()
    }

    // Whether the newest row's bottom edge shows: the list then follows
    // what comes in below it, and keeps it in view when its height changes
    // (a panel of the composer opening).
    property bool followsNewest: true
    property real followedHeight: 0
    function isAtBottom(): bool {
        if (view.count === 0)
            return true
        const item = view.itemAtIndex(0)
        return item !== null && item.y + item.height - view.contentY <= view.height + 2
    }
    function showNewest() {
        if (view.count === 0)
            return
        bottomAnimation.stop()
        view.positionViewAtIndex(0, ListView.Beginning)
        list.followsNewest = true
    }
    // A message sent here always shows; one of others only while the user
    // was at the bottom (reading older ones, they stay put).
    function followArrival(own: bool) {
        if (own || list.followsNewest)
            followTimer.start()
    }
    Timer { id: followTimer; interval: 0; onTriggered: list.showNewest() }

    function scrollToBottom() {
        bottomAnimation.from = view.contentY
        view.positionViewAtIndex(0, ListView.Beginning)
        bottomAnimation.to = view.contentY
        bottomAnimation.start()
        list.scrolledToBottom()
    }

    // The jump to the first unread row, once its rows are laid out.
    function jumpToFirstUnread() {
        if (!list.placed) {
            list.place()
            return
        }
        if (list.jumped || view.count === 0)
            return
        list.jumped = true
        view.positionViewAtIndex(list.jumpTarget(), ListView.Beginning)
        afterJump.start()
    }
    function jumpTarget(): int {
        const row = list.listModel.firstUnreadRow
        return row >= 0 ? row : 0
    }

    // The first jump, made before the rows around it are: until then the
    // view has no height and keeps no rows beyond it, since the view builds
    // an empty list's first rows from the newest one, which the jump would
    // throw away. Placed at its target while it shows nothing, it then grows
    // (keeping its bottom edge) and builds only the rows it shows; placed
    // once more at its full height, it lands where a jump of the filled view
    // lands, held within the rows.
    property bool placed: false
    function place() {
        if (list.placed || view.count === 0 || list.height <= 0)
            return
        const target = Math.min(list.jumpTarget(), view.count - 1)
        view.positionViewAtIndex(target, ListView.Beginning)
        list.placed = true
        view.forceLayout()
        view.positionViewAtIndex(target, ListView.Beginning)
        list.followsNewest = list.isAtBottom()
        list.jumped = true
        afterJump.start()
    }
    onHeightChanged: list.place()

    readonly property int generation: listModel.conversationGeneration
    onGenerationChanged: { list.jumped = false; layoutTimer.start() }
    // Not while the window is inactive, a page or a dialog covers the list,
    // or another branch is in front.
    SightCheck {
        id: sight
        item: list
        onSeenChanged: if (seen) list.checkVisibleRows()
    }
    Component.onCompleted: {
        list.listModel.newestArrived.connect(list.followArrival)
        list.listModel.firstRowsArrived.connect(list.place)
        list.place()
        layoutTimer.start()
    }

    // Runs after the current layout pass.
    Timer {
        id: layoutTimer
        interval: 0
        onTriggered: {
            list.jumpToFirstUnread()
            list.checkVisibleRows()
            list.updateScrollButton()
        }
    }
    Timer {
        id: afterJump
        interval: 0
        onTriggered: {
            list.checkVisibleRows()
            // Rows that do not fill the view: older history is asked for once.
            if (view.contentHeight < view.height)
                list.listModel.loadMore()
        }
    }
    Timer { id: idleTimer; interval: list.idleMs; onTriggered: list.isScrolling = false }
    NumberAnimation {
        id: bottomAnimation
        target: view
        property: "contentY"
        duration: 300
        easing.type: Easing.OutCubic
        // Rows above may have changed height meanwhile: land on the newest.
        onFinished: view.positionViewAtIndex(0, ListView.Beginning)
    }

    ListView {
        id: view
        objectName: "messagesView"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: list.placed ? list.height : 0
        clip: true
        model: list.listModel
        verticalLayoutDirection: ListView.BottomToTop
        reuseItems: true
        // No current row: the view would otherwise make and keep the newest
        // one as its first rows arrive, shown or not.
        currentIndex: -1
        onCountChanged: layoutTimer.start()
        cacheBuffer: list.placed ? 400 : 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: scrollBar }
        onHeightChanged: {
            list.followedHeight = height
            if (list.followsNewest && list.jumped)
                followTimer.start()
        }
        onContentYChanged: {
            // Only the user's scrolling decides whether the list follows:
            // not the shift a change of height brings.
            if (height === list.followedHeight && !followTimer.running)
                list.followsNewest = list.isAtBottom()
            // The day floats over the rows while the user moves them, not
            // while the list places them itself (its first jump, a new row,
            // the button's way back): then it would only hide a row.
            if (view.moving || scrollBar.pressed) {
                if (!list.isScrolling)
                    list.isScrolling = true
                idleTimer.restart()
            }
            list.maybeLoadMore()
            list.checkVisibleRows()
            list.updateScrollButton()
        }
        delegate: MessageRowDelegate {
            listModel: list.listModel
            actions: list.actions
            width: view.width
            showTopic: list.showTopic
            isSelectMode: list.isSelectMode
            onMenuRequested: (id, point, starred, own, selected) => list.openMenuFor(id, point, starred, own, selected)
        }
    }

    // Over the rows rather than above them: moving the rows would scroll
    // the list, which may ask for the next page while this one shows.
    ProgressBar {
        objectName: "loadMoreProgress"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: list.listModel.loadingMore
        indeterminate: true
        height: 4
    }

    Rectangle {
        objectName: "floatingDayLabel"
        anchors { top: view.top; topMargin: 8; horizontalCenter: parent.horizontalCenter }
        width: dayText.implicitWidth + 24
        height: dayText.implicitHeight + 8
        radius: height / 2
        // Set off from the bubbles it floats over (the dark theme's surface
        // is the others' bubble colour).
        color: Theme.dark ? Theme.colors.surfaceContainerHighest : Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.divider
        opacity: list.isScrolling && list.currentDayLabel !== "" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 100 } }
        MessageDayLabel { id: dayText; anchors.centerIn: parent; text: list.currentDayLabel }
    }

    Item {
        objectName: "scrollToBottom"
        anchors { right: parent.right; bottom: parent.bottom; margins: 16 }
        width: bottomButton.implicitWidth
        height: bottomButton.implicitHeight
        opacity: list.showScrollToBottom ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        RoundButton {
            id: bottomButton
            enabled: list.showScrollToBottom
            icon.source: App.icon("arrow_down", Theme.colors.onSurface)
            onClicked: list.scrollToBottom()
        }
    }
}
