/*
 * Tests the messenger screen by running the program against a demo server in the same process.
 * Each test calls signIn(), which starts both and waits until the first loads are over, and
 * cleanup() stops them again. Tests act through clicks on named items or through the screen
 * object, then check the models, the router's location and the server's request log. Requests can
 * be held on the server to keep a loading state on screen for as long as a check needs it. Most
 * waits poll, because replies and animations end at no fixed time.
 */
#include "app/signed_in_app_fixture.h"
#include "devserver/dev_event_queues.h"
#include "navigation/route_match.h"
#include "services/real_time/multi_polling_service.h"
#include "features/real_time/real_time_cubit.h"
#include "features/call/call_cubit.h"
#include "features/messenger/folder_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/topic_list_model.h"
#include "core/config/app_constants.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/messenger/view/message_preview.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"
#include "support/quick_items.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

// Topic and "show more" rows sit in the same flat model as the chats, so a topic count of 0 means
// that no channel is unfolded.
int rowsOfKind(const ChatListModel& model, ChatListRowKind kind)
{
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        count += model.data(model.index(row), ChatListModel::KindRole).toInt() == int(kind) ? 1 : 0;
    return count;
}

// A title without a row gives an empty string, so a comparison with real text fails cleanly and
// can be retried while the chats load.
QString previewOf(const ChatListModel& model, const QString& title)
{
    const int row = SignedInAppFixture::chatRow(model, title);
    return row < 0 ? QString() : model.data(model.index(row), ChatListModel::PreviewRole).toString();
}

} // namespace

// The messenger screen of the real program against the demo devserver, in
// both layouts: rows and their previews, unfolding channels, the narrow
// topics pane and pin-order editing.
class TstMessengerScreen : public QObject {
    Q_OBJECT
private:
    // Holds the running server and program; start() and stop() bracket each test.
    SignedInAppFixture app;
    // Borrowed from the fixture: set by signIn() and cleared by cleanup() before the fixture
    // stops.
    Harness* h = nullptr;

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }
    ChatListModel* chats() const { return holder()->chatList(); }
    // Null while the messenger view is not shown, for example on the sign-in page. It is looked up
    // on each call, so a test can wait for it to appear.
    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    // `before` runs on the seeded server before the program starts.
    void signIn(const std::function<void(DemoServer&)>& before = {})
    {
        app.start([&before](DemoServer& server, Harness&) {
            if (before)
                before(server);
        });
        // Taken after start(), and before the failure check, since the lines below need it.
        h = app.harness();
        // A failed check inside start() returns from start() alone, so the failure has to be asked
        // for here. The tests do the same after signIn().
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        // These waits give the tests a common ground: the oldest message reached, the "it-support"
        // row present, both pinned chats known and the initial loading over. Row numbers taken
        // earlier could still shift.
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(SignedInAppFixture::chatRow(*chats(), QStringLiteral("it-support")) >= 0, slow);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().pinnedChats.size(), 2, slow);
        QVERIFY(screen());
        QTRY_VERIFY_WITH_TIMEOUT(!screen()->isInitialLoading(), slow);
    }

    // Scrolls the list until the chat's row has a delegate, then taps it.
    void tapChat(const QString& title)
    {
        // The row is looked up on each tap, because unfolding channels and new messages move the
        // chats below.
        const int row = SignedInAppFixture::chatRow(*chats(), title);
        QVERIFY2(row >= 0, qPrintable(title));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        // A ListView creates delegates just for rows in or near its viewport, so the row is
        // brought there before its item is looked for.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* ListView.Beginning */));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatRow_") + QString::number(row)));
        h->click(QStringLiteral("chatRow_") + QString::number(row));
    }

    // Brings a row given by number into view and waits for the list to settle. It doesn't tap, so
    // it also serves for "show more" and topic rows.
    void showRow(int row)
    {
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 2 /* ListView.Center */));
        h->settle();
    }

    // Settles after the new size, so positions read next belong to the new layout.
    void resize(int width)
    {
        app.resize(width);
        h->settle();
    }

    // Takes the picture in light English and in dark Russian. It ends in light English whatever
    // the look was before, so English texts can be compared afterwards.
    void shootBoth(const QString& name)
    {
        app.setLook(false, false);
        h->shoot(name + QStringLiteral("_light_en"));
        app.setLook(true, true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        app.setLook(false, false);
    }


    // Right-clicks a shown item at its centre.
    void rightClick(const QString& name)
    {
        // The position is read after the layout has settled; a moving item would leave the click
        // beside it.
        h->settle();
        QQuickItem* item = h->findShown(name);
        QVERIFY2(item, qPrintable(name));
        // Mouse events take window coordinates, so the item's own centre is mapped to the scene
        // first.
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, centre);
    }

    // Holds the primary button on a shown item until `until` holds (what the long press shows).
    void longPress(const QString& name, const std::function<bool()>& until)
    {
        // As with a click, the item must have stopped moving before its centre is taken.
        h->settle();
        QQuickItem* item = h->findShown(name);
        QVERIFY2(item, qPrintable(name));
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mousePress(h->window(), Qt::LeftButton, {}, centre);
        // The button stays down while this polls, which is what makes the press a long one.
        // `until` may run many times, so it should just look and change nothing.
        QTRY_VERIFY(until());
        QTest::mouseRelease(h->window(), Qt::LeftButton, {}, centre);
    }

    // The number serves both as the argument of selectFolder() and as the end of a "folderItem_"
    // name. It is -1 for a title without a folder.
    int folderIndex(const QString& title) const
    {
        const FolderListModel* folders = holder()->folderList();
        for (int row = 0; row < folders->rowCount(); ++row) {
            if (folders->data(folders->index(row), FolderListModel::TitleRole).toString() == title)
                return row;
        }
        return -1;
    }

    // Counts what the log has gathered since it was last cleared. The method must be equal but the
    // path need only contain the part, so "/folders" also counts requests to a single folder
    // beneath it.
    int requestsTo(const QByteArray& method, const QString& pathPart) const
    {
        int count = 0;
        for (const auto& request : app.dev().requestLog())
            count += request.method == method && request.path().contains(pathPart.toUtf8()) ? 1 : 0;
        return count;
    }

    // A channel only this server has, with a message from a colleague.
    static void addOwnChannel(DemoServer& demo, const QString& name)
    {
        // Writes straight into the server's data. The name should be found on no other server in
        // the test, since the tests tell whose chats are listed by it.
        devserver::Organization& organization = demo.server->organization();
        const qint64 channelId = organization.chat.addChannel(name).id;
        organization.chat.addStreamMessage(organization, demo.demo.colleagues().constFirst().id, channelId,
                                           QStringLiteral("hello"), QStringLiteral("Only here"));
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void cleanup()
    {
        // Cleared first, so nothing is left pointing at a harness that stop() takes down.
        h = nullptr;
        app.stop();
    }

    // The rows show the converted first line: an image as "Image", a
    // mention bold in the theme's primary colour, an emoji as its glyph or picture.
    void previewsShowImagesMentionsAndEmoji()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        // Watches the model's signals and row counts through each change in the test, and reports
        // an inconsistency as a test failure.
        QAbstractItemModelTester tester(chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(previewOf(*chats(), QStringLiteral("дизайн")), QStringLiteral("Image"));
        const QString mention = previewOf(*chats(), QStringLiteral("Oliver Bennett"));
        // Looks for the colour and the bold "@" rather than the whole markup, so the exact shade
        // is free to change with the theme.
        QVERIFY2(mention.startsWith(QStringLiteral("<font color=\"")) && mention.contains(QStringLiteral("<b>@")),
                 qPrintable(mention));
        // The emoji as its character, or as this platform's picture of it.
        const QString emoji = MessagePreview::platformEmoji() == PreviewEmoji::pictures
                                  ? QStringLiteral("image://emoji/1f604")
                                  : QString::fromUcs4(U"\U0001F604");
        QVERIFY2(previewOf(*chats(), QStringLiteral("Sophie Turner")).contains(emoji),
                 qPrintable(previewOf(*chats(), QStringLiteral("Sophie Turner"))));

        // The row's text is the styled line, cut with an ellipsis.
        const int row = SignedInAppFixture::chatRow(*chats(), QStringLiteral("Oliver Bennett"));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatRow_") + QString::number(row)));
        // Searched for within this row, because other chat rows have a preview item of the same
        // name.
        QQuickItem* preview = h->findIn(h->findShown(QStringLiteral("chatRow_") + QString::number(row)),
                                        QStringLiteral("chatPreview"));
        QVERIFY(preview);
        // The delegate must show the very string the model gives, markup included.
        QTRY_COMPARE(preview->property("text").toString(), previewOf(*chats(), QStringLiteral("Oliver Bennett")));
        QCOMPARE(preview->property("textFormat").toInt(), 4 /* Text.StyledText */);
        QVERIFY(preview->property("truncated").toBool() || preview->width() <= 200);
        // Back to the start of the list, so the pictures begin with the first chats.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        shootBoth(QStringLiteral("messenger_previews"));

        // The create-chat popup beside its button.
        h->click(QStringLiteral("createChatButton"));
        QTRY_VERIFY(h->findShown(QStringLiteral("createChannelRow")));
        shootBoth(QStringLiteral("messenger_create_chat_wide"));
        // Closed through its own method, so no click can reach a row and select a chat.
        QVERIFY(QMetaObject::invokeMethod(h->findShown(QStringLiteral("createChatMenu")), "close"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("createChannelRow")));
    }

    // Wide: a channel unfolds, loads and is selected; ten topics, then
    // "Show More"; tapped again it folds and the selection stays; clearing
    // the selection folds every row.
    void wideChannelRowsUnfold()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        QAbstractItemModelTester tester(chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(h->findShown(QStringLiteral("selectAnyChat")));
        // The folder rail is the mark of the wide layout in these tests.
        QVERIFY(h->findShown(QStringLiteral("folderRail")));

        tapChat(QStringLiteral("it-support"));
        // The channel has 12 topics. Unfolding lists 10 of them and one row for the rest.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfKind(*chats(), ChatListRowKind::topic), 10, slow);
        QCOMPARE(rowsOfKind(*chats(), ChatListRowKind::showMore), 1);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedChat, slow);
        QCOMPARE(holder()->state().selectedChat->displayTitle, QStringLiteral("it-support"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("selectAnyChat")));
        // Newest topic first.
        const int head = SignedInAppFixture::chatRow(*chats(), QStringLiteral("it-support"));
        // A channel's topics follow it directly, so head + 1 is its first topic.
        QCOMPARE(chats()->data(chats()->index(head + 1), ChatListModel::TopicNameRole).toString(),
                 QStringLiteral("backups"));
        shootBoth(QStringLiteral("messenger_wide_unfolded"));

        // The channel is at head, its ten topics at head + 1 to head + 10, and so the "show more"
        // row at head + 11. With all 12 topics listed the same row moves to head + 13.
        const QString more = QStringLiteral("showMoreRow_") + QString::number(head + 11);
        showRow(head + 11);
        QTRY_VERIFY(h->findShown(more));
        h->click(more);
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 12);
        showRow(head + 13);
        QTRY_VERIFY(h->findShown(QStringLiteral("showMoreRow_") + QString::number(head + 13)));
        // The text is looked up anew on each try, since the row's item may be replaced as the list
        // grows.
        QTRY_COMPARE(h->findIn(h->findShown(QStringLiteral("showMoreRow_") + QString::number(head + 13)),
                               QStringLiteral("showMoreTopics"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("Show less"));

        // A topic row selects the channel and the topic.
        showRow(head + 2);
        // head + 2 is the second topic, "software licences", which follows "backups".
        QTRY_VERIFY(h->findShown(QStringLiteral("topicRow_") + QString::number(head + 2)));
        h->click(QStringLiteral("topicRow_") + QString::number(head + 2));
        QTRY_COMPARE(holder()->state().selectedTopic.value_or(QString()), QStringLiteral("software licences"));

        // Tapped again: folded, the selection kept.
        tapChat(QStringLiteral("it-support"));
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        // Folding a channel changes its rows alone; the chat stays open on the right.
        QVERIFY(holder()->state().selectedChat);

        tapChat(QStringLiteral("it-support"));
        // Unfolded again it lists 12 topics at once, not 10: the channel's "show more" outlives
        // the folding.
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfKind(*chats(), ChatListRowKind::topic), 12, slow);
        // Unlike the tap above, this clears the selection, and the rows fold as a result.
        screen()->unselectChat();
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        QTRY_VERIFY(h->findShown(QStringLiteral("selectAnyChat")));

        // Resizing across the layout boundary keeps the selection. The rows
        // may still be moving after the fold, so the tap is repeated until it
        // lands.
        const auto olivers = [this] {
            // The chat is optional, so its presence is tested before its title is read.
            return holder()->state().selectedChat
                && holder()->state().selectedChat->displayTitle == QStringLiteral("Oliver Bennett");
        };
        for (int attempt = 0; attempt < 5 && !olivers(); ++attempt) {
            tapChat(QStringLiteral("Oliver Bennett"));
            // The result is dropped because the loop's condition asks the same question. Five
            // attempts of up to one second each are made, and the check below reports a tap that
            // never landed.
            static_cast<void>(QTest::qWaitFor(olivers, 1000));
        }
        QVERIFY(olivers());
        // One pixel across the boundary and back: at 768 the rail is gone, at 769 it has returned.
        resize(768);
        QVERIFY(!h->findShown(QStringLiteral("folderRail")));
        resize(769);
        QVERIFY(h->findShown(QStringLiteral("folderRail")));
        QCOMPARE(holder()->state().selectedChat->displayTitle, QStringLiteral("Oliver Bennett"));
    }

    // Narrow: a channel opens the topics pane, placeholders first, then its
    // topics; the back button closes it and clears the selection.
    void narrowTopicsPane()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        resize(420);
        // Waits for the wide layout to go before anything of the narrow one is looked for.
        QTRY_VERIFY(!h->findShown(QStringLiteral("folderRail")));
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Messenger"));
        QTRY_VERIFY(h->findShown(QStringLiteral("folderTabs")));
        shootBoth(QStringLiteral("messenger_narrow_list"));
        h->click(QStringLiteral("createChatButtonNarrow"));
        QTRY_VERIFY(h->findShown(QStringLiteral("createChannelRow")));
        shootBoth(QStringLiteral("messenger_create_chat_narrow"));
        QVERIFY(QMetaObject::invokeMethod(h->findShown(QStringLiteral("createChatMenu")), "close"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("createChannelRow")));

        tapChat(QStringLiteral("it-support"));
        QTRY_VERIFY(screen()->isTopicsPaneOpen());
        // The pane opens before its topics have arrived, so the first topic row gets a longer wait
        // of its own.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("mobileTopicRow_0")), slow);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("it-support"));
        // In the narrow layout the topics belong to the pane's own list, and the chat list stays
        // folded beneath it.
        QCOMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        shootBoth(QStringLiteral("messenger_narrow_topics"));

        h->click(QStringLiteral("topicsBackButton"));
        QTRY_VERIFY(!screen()->isTopicsPaneOpen());
        // Waited for separately from the pane, as closing it and clearing the selection are two
        // results of one click.
        QTRY_VERIFY(!holder()->state().selectedChat);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Messenger"));
    }

    // Pin order: dragging the first pin below the second and saving sends
    // the whole new order; saving without a drag sends nothing.
    void pinOrderDragAndSave()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        MessengerScreen* s = screen();
        // Watches the edit model, which is filled, filtered and reordered below.
        QAbstractItemModelTester tester(holder()->pinnedEdit(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Without a drag: edit mode ends, nothing is sent.
        s->startPinnedOrder(0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->pinnedEdit()->rowCount(), 2, slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("savePinnedOrder")));
        // Cleared once edit mode has its rows, so what follows in the log comes from the save.
        app.dev().clearRequestLog();
        h->click(QStringLiteral("savePinnedOrder"));
        // Edit mode ends only after a save's requests have answered.
        QTRY_VERIFY(!s->isPinnedOrderEditing());
        // Rejects a PUT to any address, so an unchanged order can't be sent in another form
        // either.
        for (const auto& request : app.dev().requestLog())
            QVERIFY2(request.method != "PUT", request.rawTarget.constData());

        // A search lists only the pinned chats it found.
        h->type(QStringLiteral("chatSearchField"), QStringLiteral("gen"));
        // Of the two pinned chats just "general" contains "gen", so edit mode lists one row.
        s->startPinnedOrder(0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->pinnedEdit()->rowCount(), 1, slow);
        QCOMPARE(holder()->pinnedEdit()->data(holder()->pinnedEdit()->index(0), PinnedEditModel::TitleRole).toString(),
                 QStringLiteral("general"));
        h->click(QStringLiteral("savePinnedOrder"));
        QTRY_VERIFY(!s->isPinnedOrderEditing());
        // With the search emptied, both pins must be back: saving while one was filtered out has
        // not dropped it.
        h->type(QStringLiteral("chatSearchField"), QString());
        s->startPinnedOrder(0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->pinnedEdit()->rowCount(), 2, slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("pinnedReorderRow_1")));
        // Remembered by title, because the row number is what the drag changes.
        const QString first = holder()->pinnedEdit()->data(holder()->pinnedEdit()->index(0), PinnedEditModel::TitleRole).toString();
        shootBoth(QStringLiteral("messenger_pin_edit"));

        // The first row's handle dragged below the second.
        QQuickItem* handle = h->findIn(h->findShown(QStringLiteral("pinnedReorderRow_0")), QStringLiteral("dragHandle"));
        // Without a handle there is no position to drag from, so the test stops here.
        QVERIFY(handle);
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(h->window(), Qt::LeftButton, {}, start);
        // Fourteen moves of 5 pixels carry the pointer 70 pixels down, 10 ms apart. Small steps
        // let the drag begin and the rows give way, where a single jump might skip that.
        for (int dy = 5; dy <= 70; dy += 5)
            QTest::mouseMove(h->window(), start + QPoint(0, dy), 10);
        QTest::mouseRelease(h->window(), Qt::LeftButton, {}, start + QPoint(0, 70), 10);
        // The new order must be in the model before it is saved; otherwise the save would have
        // nothing to send.
        QTRY_COMPARE(holder()->pinnedEdit()->data(holder()->pinnedEdit()->index(1), PinnedEditModel::TitleRole).toString(),
                     first);

        app.dev().clearRequestLog();
        h->click(QStringLiteral("savePinnedOrder"));
        QTRY_VERIFY_WITH_TIMEOUT(!s->isPinnedOrderEditing(), slow);
        QList<int> orders;
        for (const auto& request : app.dev().requestLog()) {
            // Gathers the positions sent for single folder items, in the order the server received
            // them.
            if (request.method == "PUT" && request.path().contains("/items/"))
                orders << QJsonDocument::fromJson(request.body).object().value("order_index").toInt();
        }
        // Both chats are sent, not just the dragged one, with positions counted from 0 in their
        // new order.
        QCOMPARE(orders, (QList<int>{0, 1}));
    }

    // The title by layout, folder and topics pane; the folder entries in
    // their folders' colours.
    void appBarTitleFollowsLayoutFolderAndPane()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        // The testers watch the folder and topic models while the cases below change width, folder
        // and pane.
        QAbstractItemModelTester folders(holder()->folderList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester topics(holder()->topicList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        MessengerScreen* s = screen();
        const int people = folderIndex(QStringLiteral("Люди"));
        // Index 0 is the system folder and -1 would mean that none was found, so a usable folder
        // of the user's lies above 0.
        QVERIFY(people > 0);
        // One combination of window width, folder and open topics pane, with the title expected
        // for it.
        struct Case {
            int width;
            int folder;
            bool pane;
            QString title;
        };
        // At 1280 and 769 the title follows the folder, with a fixed text for folder 0. At 420 the
        // folder doesn't matter: it is "Messenger", or the channel's name while the pane is open.
        const QList<Case> cases{
            {1280, 0, false, QStringLiteral("Chats and channels")},  // not the system folder's stored "All"
            {1280, people, false, QStringLiteral("Люди")},
            {769, people, false, QStringLiteral("Люди")},
            {420, 0, false, QStringLiteral("Messenger")},
            {420, people, false, QStringLiteral("Messenger")},
            {420, 0, true, QStringLiteral("it-support")},
        };
        for (const Case& c : cases) {
            // Names the case in failure messages, as in "420 folder 0 pane"; the line number alone
            // would not tell which one failed.
            const QByteArray what = QByteArray::number(c.width) + " folder " + QByteArray::number(c.folder)
                                    + (c.pane ? " pane" : "");
            resize(c.width);
            // Chosen in each case, because the folder of the case before is still selected.
            s->selectFolder(c.folder);
            QTRY_COMPARE(holder()->state().selectedFolderIndex, c.folder);
            if (c.pane) {
                tapChat(QStringLiteral("it-support"));
                QTRY_VERIFY2(s->isTopicsPaneOpen(), what.constData());
            }
            QTRY_VERIFY2(h->text(QStringLiteral("messengerTitle")) == c.title,
                         qPrintable(QString::fromUtf8(what) + ": " + h->text(QStringLiteral("messengerTitle"))));
            // Closes the pane again, so a case added after it starts from the plain list.
            if (c.pane) {
                h->click(QStringLiteral("topicsBackButton"));
                QTRY_VERIFY(!s->isTopicsPaneOpen());
            }
        }

        // Each entry takes its folder's colour; the system folder's too.
        resize(1280);
        s->selectFolder(people);
        const QString entry = QStringLiteral("folderItem_") + QString::number(people);
        QTRY_VERIFY(h->findShown(entry));
        // Checked at the entry and below in the model, so a wrong colour shows whether the data or
        // the view is at fault.
        QCOMPARE(h->findShown(entry)->property("accent").value<QColor>(), QColor(0x27, 0xAE, 0x60));
        QCOMPARE(h->findShown(QStringLiteral("folderItem_0"))->property("accent").value<QColor>(), QColor(0xFF, 0x84, 0x38));
        QCOMPARE(holder()->folderList()->data(holder()->folderList()->index(people), FolderListModel::ColorRole).value<QColor>(),
                 QColor(0x27, 0xAE, 0x60));
        h->shoot(QStringLiteral("messenger_folder_colours"));
    }

    // While the organization's connection is being made both layouts say
    // "Connecting..." with the spinner. Its return after a loss forces one
    // catch-up, which fetches the message written meanwhile (no event told
    // of it).
    void connectingTitleAndCatchUpAfterAnOutage()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        MessengerScreen* s = screen();
        // The real connection must be up first; otherwise its own reports would mix with those
        // published below.
        QTRY_VERIFY_WITH_TIMEOUT(!s->isConnecting(), slow);
        const qint64 organizationId = AppConstants::selectedOrganizationId().value_or(-1);
        auto hub = h->container.get<MultiPollingService>();
        const auto publish = [&](ConnectionStatus status) {
            // Sends the report through the service's own signal, so the screen reacts as to a real
            // change while the connection itself stays up.
            Q_EMIT hub->connectionStatus(ConnectionEntity{organizationId, status});
        };
        devserver::Organization& organization = app.dev().organization();
        const qint64 colleague = app.server().demo.colleagues().constFirst().id;
        const QString colleagueName = organization.userById(colleague)->fullName;
        // Written before the reported loss ends, so the catch-up on return has something to fetch.
        organization.chat.addDirectMessage(organization, colleague, {app.server().demo.demoUserId()},
                                           QStringLiteral("written during the outage"));

        publish(ConnectionStatus::connecting);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Connecting..."));
        QVERIFY(h->findShown(QStringLiteral("messengerTitleSpinner")));
        h->shoot(QStringLiteral("messenger_connecting_wide"));
        resize(420);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Connecting..."));
        // The language changes while the state stays "connecting", so the title must be translated
        // anew without a new report.
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Подключение..."));
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        resize(1280);
        // Losing the connection starts no catch-up; its return does.
        QCOMPARE(s->loads().catchUpRuns(), 0);

        publish(ConnectionStatus::active);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Chats and channels"));
        // The preview shows the text once the message has been fetched, which proves that the
        // catch-up did its work and was not just counted.
        QTRY_VERIFY_WITH_TIMEOUT(previewOf(*chats(), colleagueName).contains(QStringLiteral("written during the outage")),
                                 slow);
        QCOMPARE(s->loads().catchUpRuns(), 1);
        // Active again without a loss between: nothing more to fetch.
        // A catch-up is counted as it starts, within the report.
        publish(ConnectionStatus::active);
        QCOMPARE(s->loads().catchUpRuns(), 1);
    }

    // Another organization: the progress shows until its first loads end,
    // the search is emptied, pin-order edit mode stays, nothing of the
    // previous organization's chats is left.
    void organizationSwitchStartsAfresh()
    {
        signIn([](DemoServer& demo) { addOwnChannel(demo, QStringLiteral("first-only")); });
        if (QTest::currentTestFailed())
            return;
        QAbstractItemModelTester tester(chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Taken while the first server is at hand, for the switch back later on.
        const qint64 firstId = h->organizationId(app.server().realmName());
        DemoServer second;
        // A name of its own, since organizations are looked up by name here and both servers start
        // from the same demo data.
        second.server->organization().realmName = QStringLiteral("Second Demo");
        addOwnChannel(second, QStringLiteral("second-only"));
        h->app()->addOrganization(second.url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second.realmName()) > 0, slow);
        h->app()->selectOrganization(h->organizationId(second.realmName()));
        // The page must already show the second server's address, or the sign-in could go to the
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(h->text(QStringLiteral("currentServerUrl")), second.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_VERIFY_WITH_TIMEOUT(screen(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(SignedInAppFixture::chatRow(*chats(), QStringLiteral("second-only")) >= 0, slow);
        // Both organizations have the demo chats, so this channel is what would betray rows left
        // from the first.
        QVERIFY(SignedInAppFixture::chatRow(*chats(), QStringLiteral("first-only")) < 0);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!screen()->isInitialLoading(), slow);

        // Kept for comparison after the switch.
        MessengerScreen* s = screen();
        h->type(QStringLiteral("chatSearchField"), QStringLiteral("only"));
        s->startPinnedOrder(0);
        QTRY_VERIFY(s->isPinnedOrderEditing());
        // Holds the first server's next message request, so the progress stays up until the checks
        // below are done. Without it the loads could end before anyone looks.
        app.dev().holds().holdNext(QStringLiteral("/messages"), 1);
        h->app()->selectOrganization(firstId);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messengerProgress")), slow);
        // The screen is not rebuilt by the switch. Its search is emptied although the object lives
        // on, and for the same reason its edit mode can stay.
        QCOMPARE(screen(), s);
        // The field and the query behind it are checked separately, as one could be emptied
        // without the other.
        QCOMPARE(h->text(QStringLiteral("chatSearchField")), QString());
        QCOMPARE(holder()->searchQuery(), QString());
        QVERIFY(s->isPinnedOrderEditing());
        QCOMPARE(SignedInAppFixture::chatRow(*chats(), QStringLiteral("second-only")), -1);
        h->shoot(QStringLiteral("messenger_switch_progress"));

        // Makes sure that the held request has really arrived, so the release below sets free the
        // load that the progress waits for.
        QTRY_COMPARE_WITH_TIMEOUT(app.dev().holds().heldCount(), 1, slow);
        app.dev().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("messengerProgress")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        // Asked again after the loads, in case a late reply brought the other organization's chats
        // back.
        QCOMPARE(SignedInAppFixture::chatRow(*chats(), QStringLiteral("second-only")), -1);
        QVERIFY(s->isPinnedOrderEditing());
        h->click(QStringLiteral("savePinnedOrder"));
        QTRY_VERIFY(!s->isPinnedOrderEditing());
    }

    // Narrow topic rows: placeholders while the topics load, then the name,
    // sender and preview; a tap opens that topic's route (an odd name
    // survives the path), a long press reads it all.
    void narrowTopicRowsOpenAndReadAll()
    {
        // Holds a slash, a space and the marks for a query, a fragment and an escape, each of
        // which would break a path if left as it is.
        const QString odd = QStringLiteral("a/b ?#%");
        signIn([odd](DemoServer& demo) {
            devserver::Organization& organization = demo.server->organization();
            // The channel comes with the demo data; the new message gives it one more topic, which
            // is then the newest.
            const qint64 support = organization.chat.channelByName(QStringLiteral("it-support"))->id;
            organization.chat.addStreamMessage(organization, demo.demo.colleagues().constFirst().id, support, odd,
                                               QStringLiteral("Odd name, one question"));
        });
        if (QTest::currentTestFailed())
            return;
        QAbstractItemModelTester topics(holder()->topicList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        resize(420);
        const qint64 support = app.dev().organization().chat.channelByName(QStringLiteral("it-support"))->id;
        // Holds the topics of this one channel, so other requests go on and the placeholders stay
        // until the release.
        app.dev().holds().holdNext(QStringLiteral("/users/me/") + QString::number(support) + QStringLiteral("/topics"), 1);
        tapChat(QStringLiteral("it-support"));
        QTRY_VERIFY(screen()->isTopicsPaneOpen());
        QTRY_VERIFY_WITH_TIMEOUT(app.dev().holds().heldCount() == 1, slow);
        for (int i = 0; i < 4; ++i)
            QTRY_VERIFY(h->findShown(QStringLiteral("topicPlaceholder_") + QString::number(i)));
        // Exactly four placeholders, numbered 0 to 3.
        QVERIFY(!h->findShown(QStringLiteral("topicPlaceholder_4")));
        shootBoth(QStringLiteral("messenger_narrow_placeholders"));
        app.dev().holds().releaseAll();

        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("mobileTopicRow_0")), slow);
        // The odd topic got the latest message, so it comes first in the pane.
        QQuickItem* row = h->findShown(QStringLiteral("mobileTopicRow_0"));
        QCOMPARE(h->findIn(row, QStringLiteral("mobileTopicTitle"))->property("text").toString(), QStringLiteral("# ") + odd);
        QCOMPARE(h->findIn(row, QStringLiteral("mobileTopicSender"))->property("text").toString(),
                 app.dev().organization().userById(app.server().demo.colleagues().constFirst().id)->fullName);
        QCOMPARE(h->findIn(row, QStringLiteral("mobileTopicPreview"))->property("text").toString(),
                 QStringLiteral("Odd name, one question"));
        const int unread = row->property("unreadCount").toInt();
        // The message added before sign-in is the topic's only one, hence one unread. The same
        // number is looked for in the opened page's arguments.
        QCOMPARE(unread, 1);
        shootBoth(QStringLiteral("messenger_narrow_topic_rows"));

        // The click reaches the topic row alone, not the chat row under the pane.
        const qsizetype pages = h->app()->router()->rootStack().size();
        // A click that also reached a chat row beneath would put another chat into the pane, so
        // its id is compared afterwards.
        const double paneChat = holder()->topicList()->chatId();
        h->click(QStringLiteral("mobileTopicRow_0"));
        // The model gives the id as a double. It goes through qint64 because QString::number
        // writes a double with six significant digits: 1234567 would become 1.23457e+06.
        const QVariantMap params{{QStringLiteral("chatId"), QString::number(qint64(holder()->topicList()->chatId()))},
                                 {QStringLiteral("channelId"), QString::number(support)},
                                 {QStringLiteral("topicName"), odd}};
        const QString location = h->app()->router()->namedLocation(QStringLiteral("/channel-chat/topic"), params);
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), location, slow);
        h->settle();
        // One page more and no further one: the tap was handled once.
        QCOMPARE(h->app()->router()->rootStack().size(), pages + 1);
        QCOMPARE(holder()->topicList()->chatId(), paneChat);
        // Each special character is escaped by itself: "/" as %2F, the space as %20, "?" as %3F,
        // "#" as %23 and "%" as %25.
        QVERIFY2(location.endsWith(QStringLiteral("/a%2Fb%20%3F%23%25")), qPrintable(location));
        RouteMatch page;
        // Searches the stack for the page by its location, leaving an empty match if there is
        // none, and then the comparisons below fail.
        for (const RouteMatch& match : h->app()->router()->rootStack()) {
            if (match.location == location)
                page = match;
        }
        // Read back from the route the name is whole again, so the escaping has been undone
        // exactly once.
        QCOMPARE(page.params.value(QStringLiteral("topicName")).toString(), odd);
        QCOMPARE(page.params.value(QStringLiteral("channelId")).toString(), QString::number(support));
        // The unread count travels beside the path and is no part of the location.
        QCOMPARE(page.arguments.value(QStringLiteral("unreadMessagesCount")).toInt(), unread);
        h->app()->router()->pop();
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("mobileTopicRow_0")), slow);

        // Opening the topic may have sent requests of its own; from here on the log shows what
        // "read all" sends.
        app.dev().clearRequestLog();
        longPress(QStringLiteral("mobileTopicRow_0"),
                  [this] { return h->findShown(QStringLiteral("topicReadAllButton")) != nullptr; });
        shootBoth(QStringLiteral("messenger_narrow_read_all"));
        h->click(QStringLiteral("topicReadAllButton"));
        QTRY_VERIFY_WITH_TIMEOUT(requestsTo("POST", QStringLiteral("/messages/flags/narrow")) >= 1, slow);
        const TopicListModel* topicRows = holder()->topicList();
        // Finds the topic by name on each try, as rows may move. A missing topic gives -1, so it
        // can't pass for one without unread messages.
        const auto unreadOf = [topicRows, odd] {
            for (int row = 0; row < topicRows->rowCount(); ++row) {
                if (topicRows->data(topicRows->index(row), TopicListModel::NameRole).toString() == odd)
                    return topicRows->data(topicRows->index(row), TopicListModel::UnreadCountRole).toInt();
            }
            return -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(unreadOf(), 0, slow);
    }

    // "Delete" asks first: "Cancel" sends nothing; confirming deletes the
    // folder and closes the dialog.
    void deleteFolderAsksFirst()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        QAbstractItemModelTester folders(holder()->folderList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString entry = QStringLiteral("folderItem_") + QString::number(folderIndex(QStringLiteral("Люди")));
        QTRY_VERIFY(h->findShown(entry));
        // Compared after the deletion, when exactly one folder should be gone.
        const int before = holder()->folderList()->rowCount();
        app.dev().clearRequestLog();
        rightClick(entry);
        QTRY_VERIFY(h->findShown(QStringLiteral("folderMenuDelete")));
        // Beside its entry, wherever the pointer is.
        QQuickItem* folder = h->findShown(entry);
        // The entry's rectangle in window coordinates, the same system as the menu's position
        // below.
        const QRectF place = folder->mapRectToScene(folder->boundingRect());
        const QPointF menuAt = h->findShown(QStringLiteral("folderMenuEdit"))->mapToScene(QPointF(0, 0));
        // The menu may begin one pixel inside the entry's right edge, which allows for rounding,
        // and its top must be within 40 pixels of the entry's.
        QTRY_VERIFY2(menuAt.x() >= place.right() - 1 && qAbs(menuAt.y() - place.top()) < 40,
                     qPrintable(QStringLiteral("menu at %1,%2").arg(menuAt.x()).arg(menuAt.y())));
        shootBoth(QStringLiteral("messenger_folder_menu"));
        h->click(QStringLiteral("folderMenuDelete"));
        QTRY_VERIFY(h->findShown(QStringLiteral("deleteFolderText")));
        QTRY_COMPARE(h->text(QStringLiteral("deleteFolderText")),
                     QStringLiteral("Are you sure you want to delete \"Люди\"?"));
        shootBoth(QStringLiteral("messenger_delete_folder"));
        h->click(QStringLiteral("deleteFolderCancel"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("deleteFolderText")));
        // Counted after the dialog has closed, so a request sent by "Cancel" would be in the log.
        QCOMPARE(requestsTo("DELETE", QStringLiteral("/folders")), 0);

        rightClick(entry);
        QTRY_VERIFY(h->findShown(QStringLiteral("folderMenuDelete")));
        h->click(QStringLiteral("folderMenuDelete"));
        QTRY_VERIFY(h->findShown(QStringLiteral("deleteFolderConfirm")));
        h->click(QStringLiteral("deleteFolderConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("deleteFolderText")), slow);
        // One request for one confirmation; the cancelled round before it added none.
        QCOMPARE(requestsTo("DELETE", QStringLiteral("/folders")), 1);
        // The model drops the row in its own time, so this is waited for and not compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(holder()->folderList()->rowCount(), before - 1, slow);
    }

    // Scrolling the list down hides the search row (no height, transparent),
    // scrolling back up shows it again; a slow drag of a pixel at a time
    // counts as much as a fast one.
    void searchRowHidesWhileScrollingDown()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        QQuickItem* row = h->findIn(h->findShown(QStringLiteral("messengerAppBar")), QStringLiteral("searchRow"));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(row && list);
        // 52 is the row's full height, and the starting point that the upward drag must restore.
        QTRY_COMPARE(row->height(), 52.0);
        const QPoint centre = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
        // Drags the content by `distance` pixels, one pixel per move.
        const auto drag = [this, centre](int distance) {
            QTest::mousePress(h->window(), Qt::LeftButton, {}, centre);
            // Steps by one pixel in the drag's direction. For -60 the loop visits -1 to -60 and
            // ends at -61, so the last move is on the full distance, where the button is released.
            const int step = distance < 0 ? -1 : 1;
            for (int moved = step; moved != distance + step; moved += step)
                QTest::mouseMove(h->window(), centre + QPoint(0, moved), 5);
            QTest::mouseRelease(h->window(), Qt::LeftButton, {}, centre + QPoint(0, distance));
        };
        // Moving the pointer up scrolls the list down, which hides the row.
        drag(-60);
        QTRY_COMPARE(row->height(), 0.0);
        QCOMPARE(row->opacity(), 0.0);
        QVERIFY(h->findShown(QStringLiteral("messengerTitle")));
        // The list may coast on after the release; pressing it then would stop that motion instead
        // of starting a plain drag.
        QTRY_VERIFY(!list->property("moving").toBool());
        drag(60);
        QTRY_COMPARE(row->height(), 52.0);
        QTRY_COMPARE(row->opacity(), 1.0);
    }

    // Favorite does nothing before the own profile has loaded; "Starred
    // Messages" opens the right pane on desktop widths and pushes "/starred"
    // at lTablet width.
    void myActivityEntries()
    {
        // Holds up to ten requests for the own profile, so the screen stays without a user id
        // until the release below.
        signIn([](DemoServer& demo) { demo.server->holds().holdNext(QStringLiteral("/users/me"), 10); });
        if (QTest::currentTestFailed())
            return;
        MessengerScreen* s = screen();
        h->click(QStringLiteral("myActivityHeader"));
        QTRY_VERIFY(h->findShown(QStringLiteral("activityFavorite")));
        shootBoth(QStringLiteral("messenger_my_activity"));
        // -1 stands for a profile that has not loaded yet.
        QCOMPARE(s->selfUserId(), -1.0);
        // An opening would happen within the click.
        h->click(QStringLiteral("activityFavorite"));
        // The three checks cover the ways in which a chat could open: a selected chat, a list of
        // users for a direct one, or a new route.
        QVERIFY(!holder()->state().selectedChat);
        QVERIFY(holder()->state().usersIds.isEmpty());
        QCOMPARE(h->location(), QStringLiteral("/messenger"));

        // Lets the held profile requests be answered before the other entry is tried.
        app.dev().holds().releaseAll();

        h->click(QStringLiteral("activityStarred"));
        QTRY_COMPARE(s->openedSection(), 1);
        // On the wide window the section opens within the page, so the location stays.
        QCOMPARE(h->location(), QStringLiteral("/messenger"));
        // At 1000 the same entry leads to a route instead, although the window is still wider than
        // the 768 and 769 of the folder rail.
        resize(1000);
        h->click(QStringLiteral("activityStarred"));
        QTRY_COMPARE(h->location(), QStringLiteral("/starred"));
    }


    // From 1000 on a count reads "999+": the chat row and the folder's badge.
    void countsFromAThousandReadNineHundredNinetyNinePlus()
    {
        signIn([](DemoServer& demo) {
            devserver::Organization& organization = demo.server->organization();
            const qint64 colleague = demo.demo.colleagues().constFirst().id;
            // A thousand unread messages reach the first count that is shortened; 999 would still
            // be written out.
            for (int i = 0; i < 1000; ++i)
                organization.chat.addDirectMessage(organization, colleague, {demo.demo.demoUserId()},
                                                   QStringLiteral("ping ") + QString::number(i));
        });
        if (QTest::currentTestFailed())
            return;
        const QString name = app.dev().organization().userById(app.server().demo.colleagues().constFirst().id)->fullName;
        const int row = SignedInAppFixture::chatRow(*chats(), name);
        QVERIFY(row >= 0);
        // At least 1000 rather than exactly, since the same colleague may have other unread
        // messages in the demo data.
        QTRY_VERIFY_WITH_TIMEOUT(chats()->data(chats()->index(row), ChatListModel::UnreadCountRole).toInt() >= 1000, slow);
        showRow(row);
        const QString rowName = QStringLiteral("chatRow_") + QString::number(row);
        QTRY_VERIFY(h->findShown(rowName));
        QTRY_COMPARE(h->findIn(h->findShown(rowName), QStringLiteral("unreadBadgeText"))->property("text").toString(),
                     QStringLiteral("999+"));
        // Found anew on every try: a count change may rebuild the tab.
        QTRY_VERIFY(h->findShown(QStringLiteral("folderItem_0")));
        // The badge of folder 0, whose total includes this chat.
        QTRY_COMPARE(h->findIn(h->findShown(QStringLiteral("folderItem_0")), QStringLiteral("unreadBadgeText"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("999+"));
        h->shoot(QStringLiteral("messenger_big_counts"));
    }

    // An open information panel follows the tapped chat's kind; a closed one stays closed.
    void infoPanelFollowsTheTappedChat()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        using S = InfoPanelStatus;
        const QString channel = QStringLiteral("it-support");
        const QString direct = QStringLiteral("Oliver Bennett");
        // The panel's state before the tap, the chat tapped and the state expected after it. The
        // eight rows pair each of four states with a channel and a direct chat.
        const struct {
            S before;
            QString tapped;
            S after;
        } table[] = {
            {S::closed, channel, S::closed},         {S::closed, direct, S::closed},
            {S::channelInfo, direct, S::dmInfo},     {S::dmInfo, channel, S::channelInfo},
            {S::channelInfo, channel, S::channelInfo}, {S::dmInfo, direct, S::dmInfo},
            {S::profileInfo, channel, S::channelInfo}, {S::profileInfo, direct, S::dmInfo},
        };
        InfoPanelCubit* panel = h->app()->infoPanelCubit();
        for (const auto& row : table) {
            // Set directly, so a row doesn't depend on what the tap before it left behind.
            panel->setInfoPanelState(row.before);
            tapChat(row.tapped);
            QTRY_COMPARE(panel->status(), row.after);
        }
    }

    // While a call runs, the panel under the list names its place and
    // reports its rectangle: not while nothing moves, once after a resize
    // moves it. (A meeting address that is no http one loads no web engine.)
    void callPanelReportsItsRectangle()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        CallCubit* call = h->app()->callCubit();
        call->openCall(QStringLiteral("General"), QStringLiteral("about:blank"));
        // The panel under the list belongs to a minimized call.
        call->minimizeCall();
        QTRY_VERIFY(h->findShown(QStringLiteral("activeCallPanel")));
        QTRY_COMPARE(h->text(QStringLiteral("activeCallTitle")), QStringLiteral("Call in \"General\""));
        // The first rectangle must have been reported before any later report can be counted.
        QTRY_VERIFY(call->hasDockRect());
        shootBoth(QStringLiteral("messenger_call_panel"));
        // Counts swaps rather than waiting for the next one: a swap already
        // on its way when the wait starts would leave the wait for one that
        // nothing asks for.
        const auto frames = [this](int count) {
            QSignalSpy swapped(h->window(), &QQuickWindow::frameSwapped);
            // Allows five seconds for each frame asked for, so a stalled window ends the wait with
            // false and not with a hang.
            QDeadlineTimer deadline(5000 * count);
            while (swapped.size() < count && !deadline.hasExpired()) {
                // An idle window draws nothing, so each round requests a frame; the wait ends
                // early when one is swapped.
                h->window()->update();
                swapped.wait(100);
            }
            return swapped.size() >= count;
        };
        // Three frames let the layout come to rest before its rectangle is taken as the reference.
        QVERIFY(frames(3));
        const QRectF before = call->dockRectOrEmpty();
        // Counts any change of the call's state, so an unchanged rectangle must cause none at all.
        QSignalSpy reports(call, &CubitBase::stateChanged);
        QVERIFY(frames(5));
        QCOMPARE(reports.size(), 0);

        h->window()->resize(1280, 700);
        QTRY_COMPARE(reports.size(), 1);
        // Five more frames give a repeated report the chance to show up; the count must stay at
        // one.
        QVERIFY(frames(5));
        QCOMPARE(reports.size(), 1);
        // The panel is at the bottom of the window, so going from 800 to 700 in height moves it up
        // by 100.
        QCOMPARE(call->dockRectOrEmpty().y(), before.y() - 100);
        h->window()->resize(1280, 800);

        call->closeCall();
        QTRY_VERIFY(!h->findShown(QStringLiteral("activeCallPanel")));
    }
};

QTEST_MAIN(TstMessengerScreen)
#include "tst_messenger_screen.moc"
