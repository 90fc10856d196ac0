/*
 * Checks the rules behind the messenger's menus, dialogs and side panel without a server or a
 * window. Plain entities made by small builders go into static functions, and the returned values
 * are compared. The forward and panel cubits are driven directly, with a spy counting their
 * stateChanged signals. Rules with many cases are tables, where a text column often selects the
 * function to call, so a misspelt name falls through to the last branch of the slot.
 */
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_state.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/messenger/view/create_chat_checks.h"
#include "features/messenger/view/folder_form.h"
#include "features/messenger/view/forward_targets.h"
#include "features/messenger/view/popup_placement.h"
#include "features/messenger/view/user_picker.h"
#include "i18n/translations.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Without a title the id serves as one, so the row still has a readable name.
ChatEntity chat(qint64 id, const QString& title = QString(), bool pinned = false)
{
    ChatEntity row;
    row.chatId = id;
    row.displayTitle = title.isEmpty() ? QString::number(id) : title;
    row.isPinned = pinned;
    return row;
}

// The uuid follows from the chat id in the same way as in updates() below, which is how expected
// and actual updates match. All pins get the same time, so a test about recency has to set
// updatedAt itself.
PinnedChatEntity pin(qint64 chatId, std::optional<qint64> orderIndex = std::nullopt)
{
    return {QStringLiteral("uuid-%1").arg(chatId), chatId, orderIndex, QDateTime::fromSecsSinceEpoch(1000), std::nullopt};
}

QList<qint64> ids(const QList<ChatEntity>& chats)
{
    QList<qint64> result;
    for (const ChatEntity& row : chats)
        result.append(row.chatId);
    return result;
}

// Takes pairs of chat id and new index, in the order in which the updates are expected.
QList<PinnedChatOrderUpdate> updates(std::initializer_list<std::pair<qint64, qint64>> pairs)
{
    QList<PinnedChatOrderUpdate> result;
    for (const auto& [chatId, index] : pairs)
        result.append({QStringLiteral("uuid-%1").arg(chatId), index});
    return result;
}

DmUserEntity user(qint64 id, bool active = true)
{
    DmUserEntity entry;
    entry.userId = id;
    entry.isActive = active;
    return entry;
}

} // namespace

// Test columns are stored as QVariant, so the type must be known to the meta-type system. The
// macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestMessengerViewRules : public QObject {
    Q_OBJECT

    Translations m_texts;

private Q_SLOTS:
    // A menu opens down only if its height is less than the room below the pointer, where 8 is
    // kept free at the edge. Opening up, it is placed by its distance from the bottom without that
    // margin: at y = 592 this is 800 - 592 = 208.
    void placement_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<bool>("down");
        QTest::addColumn<qreal>("edge");  // top when down, else the distance from the bottom
        const QSizeF window(1000, 800);
        // H - y - 8 = 200 at y = 592.
        QTest::newRow("channel menu (212) up") << "channel" << QPointF(100, 592) << window << 100.0 << false << 208.0;
        QTest::newRow("direct menu (132) down") << "direct" << QPointF(100, 592) << window << 100.0 << true << 592.0;
        QTest::newRow("topic menu (92) down") << "topic" << QPointF(100, 592) << window << 100.0 << true << 592.0;
        QTest::newRow("create: 100 above the bottom, up") << "create" << QPointF(100, 700) << window << 100.0 << false << 100.0;
        // The boundary itself: 800 - 632 - 8 = 160 is not enough for this menu, while one pixel
        // higher leaves 161 and it opens down.
        QTest::newRow("create: exactly 160 left, up") << "create" << QPointF(100, 632) << window << 100.0 << false << 168.0;
        QTest::newRow("create: 161 left, down") << "create" << QPointF(100, 631) << window << 100.0 << true << 631.0;
        // The left edge is never closer than 8 to the window's side.
        QTest::newRow("x = 0: 8") << "create" << QPointF(0, 10) << window << 8.0 << true << 10.0;
        // Near the right side the menu is pushed back to keep the same margin: 1000 - 260 - 8 =
        // 732 here, and 1000 - 270 - 8 = 722 for the wider chat menu.
        QTest::newRow("create near the right edge") << "create" << QPointF(990, 10) << window << 732.0 << true << 10.0;
        QTest::newRow("chat menu near the right edge") << "channel" << QPointF(990, 10) << window << 722.0 << true << 10.0;
        // The window is narrower than the menu: 250 - 260 - 8 is negative, so the left margin wins
        // and the menu runs past the right side.
        QTest::newRow("window 250 wide: 8") << "create" << QPointF(200, 10) << QSizeF(250, 800) << 8.0 << true << 10.0;
    }
    void placement()
    {
        QFETCH(QString, menu);
        QFETCH(QPointF, pointer);
        QFETCH(QSizeF, window);
        PopupPlacement placed;
        // "channel" and "direct" share a function and differ by its flag. The topic menu also
        // takes a text width, 180 here.
        if (menu == QLatin1String("create"))
            placed = PopupPlacement::createChatMenu(pointer, window);
        else if (menu == QLatin1String("topic"))
            placed = PopupPlacement::topicMenu(pointer, window, 180);
        else
            placed = PopupPlacement::chatMenu(pointer, window, menu == QLatin1String("channel"));
        // QTEST compares with the column of that name in the current row, so no QFETCH is needed
        // for the expected values.
        QTEST(placed.left, "left");
        QTEST(placed.opensDown, "down");
        // Only the edge that applies to the chosen direction is compared; the other one is left
        // unchecked.
        QTEST(placed.opensDown ? placed.top : placed.bottomDistance, "edge");
    }

    void menuSizes()
    {
        // Each row adds 40 to a fixed 12: 5 * 40 + 12 = 212. The placement rows above rely on
        // these heights.
        QCOMPARE(PopupPlacement::rowMenuHeight(5), 212.0);
        QCOMPARE(PopupPlacement::rowMenuHeight(3), 132.0);
        QCOMPARE(PopupPlacement::rowMenuHeight(2), 92.0);
        // The width is the text plus 56, here 176, but at most the window less 16, which gives 84
        // for a window of 100. For a window of 40 that would leave 24, and the lower bound of 44
        // applies.
        QCOMPARE(PopupPlacement::topicMenuWidth(120, 1000), 176.0);
        QCOMPARE(PopupPlacement::topicMenuWidth(120, 100), 84.0);
        QCOMPARE(PopupPlacement::topicMenuWidth(120, 40), 44.0);
    }

    // `to` names a gap between rows, counted before the moved row is taken out. Moving row 0 to
    // gap 3 of three rows therefore puts it last.
    void reorder_data()
    {
        QTest::addColumn<QList<qint64>>("chats");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<QList<PinnedChatOrderUpdate>>("expected");
        QTest::newRow("first below the third") << QList<qint64>{1, 2, 3} << 0 << 3 << QList<qint64>{2, 3, 1}
                                               << updates({{2, 0}, {3, 1}, {1, 2}});
        QTest::newRow("third to the top") << QList<qint64>{1, 2, 3} << 2 << 0 << QList<qint64>{3, 1, 2}
                                          << updates({{3, 0}, {1, 1}, {2, 2}});
        // Chat 9 has no pin record. It takes part in the move, but gets no update and uses up no
        // index, so the pinned chats are numbered 0 and 1 without a hole.
        QTest::newRow("unpinned chat keeps its place, gets none")
            << QList<qint64>{1, 9, 2} << 2 << 0 << QList<qint64>{2, 1, 9} << updates({{2, 0}, {1, 1}});
        // Gap 1 is directly below row 0, so the order stays the same. The updates are still
        // produced in full.
        QTest::newRow("dropped where it was") << QList<qint64>{1, 2} << 0 << 1 << QList<qint64>{1, 2}
                                              << updates({{1, 0}, {2, 1}});
    }
    void reorder()
    {
        QFETCH(QList<qint64>, chats);
        QFETCH(int, from);
        QFETCH(int, to);
        QList<ChatEntity> rows;
        for (qint64 id : chats)
            rows.append(chat(id));
        // Chat 3 has a record even in the rows that do not list it, which shows that updates are
        // made for listed chats only.
        const QList<PinnedChatEntity> pins{pin(1), pin(2), pin(3)};
        const QList<ChatEntity> order = PinnedEditModel::moved(rows, from, to);
        QTEST(ids(order), "order");
        QTEST(PinnedEditModel::buildPinnedOrderUpdates(order, pins), "expected");
    }

    void reorderWithoutPinRecords()
    {
        // With no pin records the edit list falls back to the isPinned flag, so chats 1 and 3 are
        // offered. They can be moved, but no updates result, because an update needs the uuid of a
        // record.
        const QList<ChatEntity> rows{chat(1, {}, true), chat(2), chat(3, {}, true)};
        const QList<ChatEntity> edit = PinnedEditModel::pinnedChatsForEdit(rows, {});
        QCOMPARE(ids(edit), (QList<qint64>{1, 3}));
        const QList<ChatEntity> order = PinnedEditModel::moved(edit, 0, 2);
        QCOMPARE(ids(order), (QList<qint64>{3, 1}));
        QVERIFY(PinnedEditModel::buildPinnedOrderUpdates(order, {}).isEmpty());
    }

    void editListFollowsPinOrder()
    {
        // Chat 4 is pinned in the folder but not shown (a search is active).
        const QList<ChatEntity> rows{chat(1), chat(2), chat(3), chat(5)};
        // Has no order index but a newer time than the other pins, to test how pins without an
        // index are sorted.
        PinnedChatEntity later = pin(5);
        later.updatedAt = QDateTime::fromSecsSinceEpoch(5000);
        const QList<PinnedChatEntity> pins{pin(1, 2), pin(2, 0), pin(3), later, pin(4, 1)};
        // Pins with an index come first in rising order: chat 2 with 0, then chat 1 with 2. Those
        // without one follow, newest first: chat 5 at 5000 s before chat 3 at 1000 s. Chat 4 holds
        // index 1 but is not among the rows, so it is left out.
        QCOMPARE(ids(PinnedEditModel::pinnedChatsForEdit(rows, pins)), (QList<qint64>{2, 1, 5, 3}));
        // Order indices count among the listed chats only.
        QCOMPARE(PinnedEditModel::buildPinnedOrderUpdates({chat(2), chat(1)}, pins), updates({{2, 0}, {1, 1}}));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("max");
        QTest::addColumn<QString>("error");  // null: none
        // Streamed as a typed variable because a test row accepts only the exact type of its
        // column; a bare 5 would be an int.
        const std::optional<qint64> five = 5;
        const QString limit = QStringLiteral("Maximum 5 characters");
        // One character to the reader but two QChars, and the limit counts QChars: `abc` plus this
        // is 5 and fits, `abcd` plus this is 6 and does not.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("name: spaces only") << "name" << "   " << five << "Enter channel name";
        QTest::newRow("name: exactly the maximum") << "name" << "abcde" << five << QString();
        // The length is taken after trimming: nine characters were typed and five count.
        QTest::newRow("name: blanks around do not count") << "name" << "  abcde  " << five << QString();
        QTest::newRow("name: one more") << "name" << "abcdef" << five << limit;
        QTest::newRow("name: non-BMP counts two, fits") << "name" << QStringLiteral("abc") + smile << five << QString();
        QTest::newRow("name: non-BMP counts two, over") << "name" << QStringLiteral("abcd") + smile << five << limit;
        // Without a maximum there is no length check at all, not some built-in limit.
        QTest::newRow("name: no stored maximum") << "name" << QString(5000, QLatin1Char('a')) << std::optional<qint64>()
                                                 << QString();
        QTest::newRow("description: empty") << "description" << "" << five << QString();
        // Six blanks exceed the limit of five as typed, but trim to nothing. Unlike a name, a
        // description may be empty, so no error follows.
        QTest::newRow("description: spaces only") << "description" << "      " << five << QString();
        QTest::newRow("description: one more") << "description" << "abcdef" << five << limit;
        QTest::newRow("topic: spaces only") << "topic" << "  " << five << "Enter topic name";
        QTest::newRow("topic: exactly the maximum, blanks kept") << "topic" << " abcde " << five << QString();
        QTest::newRow("topic: one more") << "topic" << "abcdef" << five << limit;
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, max);
        QFETCH(QString, error);
        std::optional<QString> found;
        if (field == QLatin1String("name"))
            found = CreateChatChecks::channelName(text, max, m_texts);
        else if (field == QLatin1String("description"))
            found = CreateChatChecks::channelDescription(text, max, m_texts);
        else
            found = CreateChatChecks::topicName(text, max, m_texts);
        // value_or turns "no error" into a null string, which equals an empty one. The second
        // comparison is needed to tell a missing error from an error with empty text.
        QCOMPARE(found.value_or(QString()), error);
        QCOMPARE(found.has_value(), !error.isNull());
    }

    void channelForm()
    {
        // The button follows both field checks: an empty name blocks it, an empty description does
        // not, and eight characters against a limit of five do.
        QVERIFY(!CreateChatChecks::canSubmitChannel(QString(), QString(), 5, 5, m_texts));
        QVERIFY(CreateChatChecks::canSubmitChannel(QStringLiteral("news"), QString(), 5, 5, m_texts));
        QVERIFY(!CreateChatChecks::canSubmitChannel(QStringLiteral("news"), QStringLiteral("too long"), 5, 5, m_texts));
        // A blank description is sent as no value rather than as an empty string; otherwise the
        // text is trimmed.
        QCOMPARE(CreateChatChecks::submittedDescription(QStringLiteral("   ")), std::nullopt);
        QCOMPARE(CreateChatChecks::submittedDescription(QStringLiteral(" about ")), QStringLiteral("about"));
    }

    void userPicker()
    {
        const QList<DmUserEntity> users{user(1), user(2, false), user(3), user(4)};
        QList<qint64> shown;
        for (const DmUserEntity& entry : UserPicker::ordered(users, OrderedIdSet{4, 1}))
            shown.append(entry.userId);
        // Chosen users come first, but in the order of the user list and not in the order of
        // choosing: {4, 1} gives 1, 4. The rest follow, and the inactive user 2 is not shown.
        QCOMPARE(shown, (QList<qint64>{1, 4, 3}));
        // Toggling appends an absent id and removes a present one, so the set remembers the order
        // of choosing.
        OrderedIdSet chosen = UserPicker::toggled(UserPicker::toggled({}, 4), 1);
        QCOMPARE(chosen.toList(), (QList<qint64>{4, 1}));
        QCOMPARE(UserPicker::toggled(chosen, 4).toList(), QList<qint64>{1});
        QCOMPARE(UserPicker::channelSubscribers(chosen, 9), (QList<qint64>{4, 1, 9}));
        QCOMPARE(UserPicker::channelSubscribers({}, 9), QList<qint64>{9});
        // The own id is appended without looking whether it was chosen, so the resulting list may
        // hold it twice.
        QCOMPARE(UserPicker::channelSubscribers(OrderedIdSet{9, 1}, 9), (QList<qint64>{9, 1, 9}));
        // The members form a set instead, so an own id already chosen stays in its place and is
        // not added again. An id of -1 gets no special treatment.
        QCOMPARE(UserPicker::chatMembers(OrderedIdSet{9, 1}, 9).toList(), (QList<qint64>{9, 1}));
        QCOMPARE(UserPicker::chatMembers(OrderedIdSet{3}, -1).toList(), (QList<qint64>{3, -1}));
    }

    void folderForm()
    {
        // A title of blanks counts as empty, and the second argument turns submitting off whatever
        // the title is.
        QVERIFY(!FolderForm::isSubmitEnabled(QString(), false));
        QVERIFY(!FolderForm::isSubmitEnabled(QStringLiteral("   "), false));
        QVERIFY(!FolderForm::isSubmitEnabled(QStringLiteral("Work"), true));
        QVERIFY(FolderForm::isSubmitEnabled(QStringLiteral("Work"), false));
        QCOMPARE(FolderForm::colors().size(), 8);
        // The same colour as 0xFF2563EB, which the created entity is compared with below, written
        // here in decimal.
        QCOMPARE(QColor::fromRgba(FolderForm::defaultColor()).rgba(), 4280640491u);
        const CreateFolderEntity created = FolderForm::createEntity(QStringLiteral("  Work "), QColor::fromRgba(FolderForm::defaultColor()));
        QCOMPARE(created.title, QStringLiteral("Work"));
        QCOMPARE(created.backgroundColor.rgba(), 0xFF2563EBu);
        // The preview shows the fallback while the title is blank and the trimmed title after
        // that.
        QCOMPARE(FolderForm::previewTitle(QStringLiteral("  "), QStringLiteral("Preview")), QStringLiteral("Preview"));
        QCOMPARE(FolderForm::previewTitle(QStringLiteral(" Work "), QStringLiteral("Preview")), QStringLiteral("Work"));
        // A folder's own colour outside the eight marks no circle and is kept.
        FolderEntity folder;
        folder.uuid = QStringLiteral("f");
        folder.backgroundColor = QColor(0xFF123456);
        for (QRgb color : FolderForm::colors())
            QVERIFY(!FolderForm::isChosen(color, folder.backgroundColor));
        // An update keeps the uuid, trims the title and takes the colour as passed, without
        // snapping it to one of the offered ones.
        const UpdateFolderEntity updated = FolderForm::updateEntity(folder, QStringLiteral(" New "), folder.backgroundColor);
        QCOMPARE(updated, (UpdateFolderEntity{QStringLiteral("f"), QStringLiteral("New"), QColor(0xFF123456)}));
    }

    // Matching ignores case in both directions, in the typed text as well as in the title. The
    // Cyrillic row needs Unicode case rules; folding ASCII letters alone would find nothing there.
    void forwardFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("empty: all") << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("spaces only: all") << "   " << QList<qint64>{1, 2, 3};
        QTest::newRow("capitals against lower case") << "GEN" << QList<qint64>{1};
        QTest::newRow("lower case against capitals") << "bob" << QList<qint64>{3};
        QTest::newRow("Cyrillic in capitals") << "ПРОЕ" << QList<qint64>{2};
        QTest::newRow("nothing") << "zzz" << QList<qint64>{};
    }
    void forwardFilter()
    {
        QFETCH(QString, typed);
        ForwardMessageCubit cubit;
        // A new cubit holds no result yet. The first filtering sets isSuccess, even if no chat
        // matches, as with `zzz`.
        QVERIFY(!cubit.state().isSuccess);
        const QList<ChatEntity> chats{chat(1, QStringLiteral("general")), chat(2, QStringLiteral("Проекты")),
                                      chat(3, QStringLiteral("BOB Smith"))};
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        // The typed text goes through searchQuery first, which is where blanks alone turn into a
        // query that lets all chats pass.
        cubit.applyChatFilter(chats, ForwardMessageCubit::searchQuery(typed));
        QVERIFY(cubit.state().isSuccess);
        QTEST(ids(cubit.state().chats), "shown");
        // Every filtering reaches the dialog, also one that changes nothing.
        cubit.applyChatFilter(chats, ForwardMessageCubit::searchQuery(typed));
        QCOMPARE(changes.size(), 2);
    }

    void forwardFolderChats()
    {
        MessengerState state;
        state.chats = {chat(1), chat(2), chat(3)};
        FolderEntity all;
        all.uuid = QStringLiteral("all");
        // This first folder lists chat 2 alone, yet tab 0 is expected to show all chats: its own
        // items are not consulted.
        all.folderItems = OrderedIdSet{2};
        FolderEntity work;
        work.uuid = QStringLiteral("work");
        // Chat 7 is not in the state and disappears from the result. The remaining ones follow the
        // order of state.chats, 1 then 3, and not the order of the folder's items.
        work.folderItems = OrderedIdSet{3, 1, 7};
        state.folders = {all, work};
        QCOMPARE(ids(ForwardTargets::folderChats(state, 0)), (QList<qint64>{1, 2, 3}));
        QCOMPARE(ids(ForwardTargets::folderChats(state, 1)), (QList<qint64>{1, 3}));
        // A tab past the last folder, like the negative one below, shows all chats instead of
        // failing.
        QCOMPARE(ids(ForwardTargets::folderChats(state, 2)), (QList<qint64>{1, 2, 3}));
        QCOMPARE(ids(ForwardTargets::folderChats(state, -1)), (QList<qint64>{1, 2, 3}));
        // Arguments are the current tab and the number of folders. Tab 1 of 2 still exists and
        // stays; tab 2 does not, so the selection returns to 0.
        QCOMPARE(ForwardTargets::tabAfterFoldersChange(1, 2), 1);
        QCOMPARE(ForwardTargets::tabAfterFoldersChange(2, 2), 0);
    }

    // The header controls open their panel when it is closed and close whatever is shown
    // otherwise, even a panel of another kind. The profile button differs: it closes only the
    // profile and replaces the other panels. Tapping a chat never opens a closed panel, but
    // switches an open one to the kind of the tapped chat.
    void infoPanel_data()
    {
        QTest::addColumn<InfoPanelStatus>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<InfoPanelStatus>("to");
        using S = InfoPanelStatus;
        QTest::newRow("channel control, closed") << S::closed << "channelControl" << S::channelInfo;
        QTest::newRow("channel control, channel shown") << S::channelInfo << "channelControl" << S::closed;
        QTest::newRow("direct control, closed") << S::closed << "dmControl" << S::dmInfo;
        QTest::newRow("direct control, channel shown") << S::channelInfo << "dmControl" << S::closed;
        QTest::newRow("direct control, profile shown") << S::profileInfo << "dmControl" << S::closed;
        QTest::newRow("tap channel, closed") << S::closed << "tapChannel" << S::closed;
        QTest::newRow("tap direct, channel shown") << S::channelInfo << "tapDirect" << S::dmInfo;
        QTest::newRow("tap channel, direct shown") << S::dmInfo << "tapChannel" << S::channelInfo;
        QTest::newRow("tap direct, profile shown") << S::profileInfo << "tapDirect" << S::dmInfo;
        QTest::newRow("profile button, closed") << S::closed << "profileButton" << S::profileInfo;
        QTest::newRow("profile button, profile shown") << S::profileInfo << "profileButton" << S::closed;
        QTest::newRow("profile button, channel shown") << S::channelInfo << "profileButton" << S::profileInfo;
        QTest::newRow("close button") << S::dmInfo << "close" << S::closed;
    }
    void infoPanel()
    {
        QFETCH(InfoPanelStatus, from);
        QFETCH(QString, action);
        InfoPanelCubit cubit;
        QCOMPARE(cubit.status(), InfoPanelStatus::closed);
        // Set before the spy exists, so that this preparation does not count as a change.
        cubit.setInfoPanelState(from);
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        // true stands for a channel and false for a direct chat, in both methods.
        if (action == QLatin1String("channelControl"))
            cubit.toggleConversationInfo(true);
        else if (action == QLatin1String("dmControl"))
            cubit.toggleConversationInfo(false);
        else if (action == QLatin1String("tapChannel"))
            cubit.followTappedChat(true);
        else if (action == QLatin1String("tapDirect"))
            cubit.followTappedChat(false);
        else if (action == QLatin1String("profileButton"))
            cubit.toggleProfilePanel();
        else
            cubit.setInfoPanelState(InfoPanelStatus::closed);
        QTEST(cubit.status(), "to");
        // A tap on a closed panel sets nothing; every set is announced.
        QCOMPARE(changes.size(), from == InfoPanelStatus::closed && action.startsWith(QLatin1String("tap")) ? 0 : 1);
    }

    // The cubit starts out closed, so both calls set the state it already has. Each is still
    // announced, which means listeners must cope with a signal that brings no new value.
    void infoPanelSetAlwaysNotifies()
    {
        InfoPanelCubit cubit;
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        cubit.setInfoPanelState(InfoPanelStatus::closed);
        cubit.setInfoPanelState(InfoPanelStatus::closed);
        QCOMPARE(changes.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMessengerViewRules)
#include "tst_messenger_view_rules.moc"
