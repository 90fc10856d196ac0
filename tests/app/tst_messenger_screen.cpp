#include "app/e2e_harness.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

int chatRow(const ChatListModel& model, const QString& title)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (model.data(index, ChatListModel::KindRole).toInt() == int(ChatListRowKind::chat)
            && model.data(index, ChatListModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

int rowsOfKind(const ChatListModel& model, ChatListRowKind kind)
{
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        count += model.data(model.index(row), ChatListModel::KindRole).toInt() == int(kind) ? 1 : 0;
    return count;
}

QString previewOf(const ChatListModel& model, const QString& title)
{
    const int row = chatRow(model, title);
    return row < 0 ? QString() : model.data(model.index(row), ChatListModel::PreviewRole).toString();
}

} // namespace

// The messenger screen of the real program against the demo devserver, in
// both layouts: rows and their previews, unfolding channels, the narrow
// topics pane and pin-order editing.
class TstMessengerScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;
    std::unique_ptr<DemoServer> server;

    MessengerCubit* holder() const { return h->app()->messengerCubit(); }
    ChatListModel* chats() const { return holder()->chatList(); }
    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    void signIn()
    {
        server = std::make_unique<DemoServer>();
        h = std::make_unique<Harness>(*profile);
        h->signInToDemo(*server);
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(chatRow(*chats(), QStringLiteral("it-support")) >= 0, slow);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().pinnedChats.size(), 2, slow);
        QVERIFY(screen());
    }

    // Scrolls the list until the chat's row has a delegate, then taps it.
    void tapChat(const QString& title)
    {
        const int row = chatRow(*chats(), title);
        QVERIFY2(row >= 0, qPrintable(title));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* ListView.Beginning */));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatRow_") + QString::number(row)));
        h->click(QStringLiteral("chatRow_") + QString::number(row));
    }

    void showRow(int row)
    {
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 2 /* ListView.Center */));
        h->settle();
    }

    void resize(int width)
    {
        h->window()->resize(width, 800);
        QTRY_COMPARE(h->window()->width(), width);
        h->settle();
    }

    void shootBoth(const QString& name)
    {
        h->app()->themeCubit()->switchDarkMode(false);
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
        h->shoot(name + QStringLiteral("_light_en"));
        h->app()->themeCubit()->switchDarkMode(true);
        runTask(LocaleSettings::instance().setLocale(AppLocale::ru));
        h->shoot(name + QStringLiteral("_dark_ru"));
        h->app()->themeCubit()->switchDarkMode(false);
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        profile = std::make_unique<Profile>();
        QVERIFY(profile->dir.isValid());
    }

    void cleanup()
    {
        h.reset();
        server.reset();
        QTest::qWait(300);
        profile.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    // The rows show the converted first line: an image as "Image", a
    // mention bold in the theme's primary colour, an emoji as its glyph.
    void previewsShowImagesMentionsAndEmoji()
    {
        signIn();
        if (QTest::currentTestFailed())
            return;
        QAbstractItemModelTester tester(chats(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(previewOf(*chats(), QStringLiteral("дизайн")), QStringLiteral("Image"));
        const QString mention = previewOf(*chats(), QStringLiteral("Oliver Bennett"));
        QVERIFY2(mention.startsWith(QStringLiteral("<font color=\"")) && mention.contains(QStringLiteral("<b>@")),
                 qPrintable(mention));
        QVERIFY2(previewOf(*chats(), QStringLiteral("Sophie Turner")).contains(QString::fromUcs4(U"\U0001F604")),
                 qPrintable(previewOf(*chats(), QStringLiteral("Sophie Turner"))));

        // The row's text is the styled line, cut with an ellipsis.
        const int row = chatRow(*chats(), QStringLiteral("Oliver Bennett"));
        QQuickItem* list = h->findShown(QStringLiteral("chatList"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatRow_") + QString::number(row)));
        QQuickItem* preview = h->findIn(h->findShown(QStringLiteral("chatRow_") + QString::number(row)),
                                        QStringLiteral("chatPreview"));
        QVERIFY(preview);
        QTRY_COMPARE(preview->property("text").toString(), previewOf(*chats(), QStringLiteral("Oliver Bennett")));
        QCOMPARE(preview->property("textFormat").toInt(), 4 /* Text.StyledText */);
        QVERIFY(preview->property("truncated").toBool() || preview->width() <= 200);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        shootBoth(QStringLiteral("messenger_previews"));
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
        QVERIFY(h->findShown(QStringLiteral("folderRail")));

        tapChat(QStringLiteral("it-support"));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfKind(*chats(), ChatListRowKind::topic), 10, slow);
        QCOMPARE(rowsOfKind(*chats(), ChatListRowKind::showMore), 1);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedChat, slow);
        QCOMPARE(holder()->state().selectedChat->displayTitle, QStringLiteral("it-support"));
        QTRY_VERIFY(!h->findShown(QStringLiteral("selectAnyChat")));
        // Newest topic first.
        const int head = chatRow(*chats(), QStringLiteral("it-support"));
        QCOMPARE(chats()->data(chats()->index(head + 1), ChatListModel::TopicNameRole).toString(),
                 QStringLiteral("backups"));
        shootBoth(QStringLiteral("messenger_wide_unfolded"));

        const QString more = QStringLiteral("showMoreRow_") + QString::number(head + 11);
        showRow(head + 11);
        QTRY_VERIFY(h->findShown(more));
        h->click(more);
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 12);
        showRow(head + 13);
        QTRY_VERIFY(h->findShown(QStringLiteral("showMoreRow_") + QString::number(head + 13)));
        QTRY_COMPARE(h->findIn(h->findShown(QStringLiteral("showMoreRow_") + QString::number(head + 13)),
                               QStringLiteral("showMoreTopics"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("Show less"));

        // A topic row selects the channel and the topic.
        showRow(head + 2);
        QTRY_VERIFY(h->findShown(QStringLiteral("topicRow_") + QString::number(head + 2)));
        h->click(QStringLiteral("topicRow_") + QString::number(head + 2));
        QTRY_COMPARE(holder()->state().selectedTopic.value_or(QString()), QStringLiteral("software licences"));

        // Tapped again: folded, the selection kept.
        tapChat(QStringLiteral("it-support"));
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        QVERIFY(holder()->state().selectedChat);

        tapChat(QStringLiteral("it-support"));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOfKind(*chats(), ChatListRowKind::topic), 12, slow);
        screen()->unselectChat();
        QTRY_COMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        QTRY_VERIFY(h->findShown(QStringLiteral("selectAnyChat")));

        // Resizing across the layout boundary keeps the selection.
        tapChat(QStringLiteral("Oliver Bennett"));
        QTRY_VERIFY(holder()->state().selectedChat);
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
        QTRY_VERIFY(!h->findShown(QStringLiteral("folderRail")));
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("Messenger"));
        QTRY_VERIFY(h->findShown(QStringLiteral("folderTabs")));
        shootBoth(QStringLiteral("messenger_narrow_list"));

        tapChat(QStringLiteral("it-support"));
        QTRY_VERIFY(screen()->isTopicsPaneOpen());
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("mobileTopicRow_0")), slow);
        QTRY_COMPARE(h->text(QStringLiteral("messengerTitle")), QStringLiteral("it-support"));
        QCOMPARE(rowsOfKind(*chats(), ChatListRowKind::topic), 0);
        shootBoth(QStringLiteral("messenger_narrow_topics"));

        h->click(QStringLiteral("topicsBackButton"));
        QTRY_VERIFY(!screen()->isTopicsPaneOpen());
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
        QAbstractItemModelTester tester(holder()->pinnedEdit(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Without a drag: edit mode ends, nothing is sent.
        s->startPinnedOrder(0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->pinnedEdit()->rowCount(), 2, slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("savePinnedOrder")));
        server->server->clearRequestLog();
        h->click(QStringLiteral("savePinnedOrder"));
        QTRY_VERIFY(!s->isPinnedOrderEditing());
        QTest::qWait(200);
        for (const auto& request : server->server->requestLog())
            QVERIFY2(request.method != "PUT", request.rawTarget.constData());

        // A search hides no pin from the edit list.
        h->type(QStringLiteral("chatSearchField"), QStringLiteral("gen"));
        s->startPinnedOrder(0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->pinnedEdit()->rowCount(), 2, slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("pinnedReorderRow_1")));
        const QString first = holder()->pinnedEdit()->data(holder()->pinnedEdit()->index(0), PinnedEditModel::TitleRole).toString();
        shootBoth(QStringLiteral("messenger_pin_edit"));

        // The first row's handle dragged below the second.
        QQuickItem* handle = h->findIn(h->findShown(QStringLiteral("pinnedReorderRow_0")), QStringLiteral("dragHandle"));
        QVERIFY(handle);
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(h->window(), Qt::LeftButton, {}, start);
        for (int dy = 5; dy <= 70; dy += 5)
            QTest::mouseMove(h->window(), start + QPoint(0, dy), 10);
        QTest::mouseRelease(h->window(), Qt::LeftButton, {}, start + QPoint(0, 70), 10);
        QTRY_COMPARE(holder()->pinnedEdit()->data(holder()->pinnedEdit()->index(1), PinnedEditModel::TitleRole).toString(),
                     first);

        server->server->clearRequestLog();
        h->click(QStringLiteral("savePinnedOrder"));
        QTRY_VERIFY_WITH_TIMEOUT(!s->isPinnedOrderEditing(), slow);
        QList<int> orders;
        for (const auto& request : server->server->requestLog()) {
            if (request.method == "PUT" && request.path().contains("/items/"))
                orders << QJsonDocument::fromJson(request.body).object().value("order_index").toInt();
        }
        QCOMPARE(orders, (QList<int>{0, 1}));
    }
};

QTEST_MAIN(TstMessengerScreen)
#include "tst_messenger_screen.moc"
