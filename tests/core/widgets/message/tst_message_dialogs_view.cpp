/*
 * Runs the real message list inside the application shell against a local chat server, and drives
 * it with mouse, keyboard and list signals to check the readers dialog, the link question and the
 * user card. Each test posts a message to the server and the model under one id, builds the list
 * with makeList(), then finds items by object name and waits for them. The server's request log
 * and the recording launcher show what left the application. init() builds the whole set anew for
 * each data row, and cleanup() takes it down in order of dependency.
 */
#include "../../../data/messages/chat_server_fixture.h"
#include "app/shell_harness.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "data/users/repositories_impl/users_repository_impl.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/users/usecases/get_user_by_id_use_case.h"
#include "features/messages/message_list_model.h"
#include "features/messages/message_readers_cubit.h"
#include "features/messages/message_row_actions.h"
#include "features/messages/user_card_cache.h"
#include "features/theme/theme_cubit.h"
#include "i18n/locale_settings.h"
#include "core/utils/url_launcher.h"
#include "navigation/app_router.h"
#include "support/task_helpers.h"
#include "support/quick_items.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

// Links the static QML plugin into the test program, so that "import Halvory" in makeList() can be
// resolved.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

namespace {

const QString shots = QStringLiteral("/tmp/shots-m29");

// Stands in for the system browser: it reports success and keeps the addresses, so a test can
// check what was opened and that nothing was opened too early.
class RecordingLauncher : public UrlLauncher {
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched.append(url);
        return true;
    }
};

} // namespace

// The readers dialog and the user card as the message list opens them, over
// the devserver.
class TstMessageDialogsView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ChatServerFixture> chat;
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<MessageListModel> model;
    std::unique_ptr<MessageRowActions> actions;
    // Owned here, although it is shown inside the window: a parent item does not delete its child
    // items. It must go before the shell, the actions and the model it uses.
    std::unique_ptr<QQuickItem> list;
    QList<qint64> users;  // readers beyond the fixture's
    std::shared_ptr<RecordingLauncher> launcher;

    // The reference points into the fixture, so it holds only between init() and cleanup().
    devserver::ChatStore& store() { return chat->organization().chat; }

    // Stores a message on the server and shows one with the same id in the list, so that requests
    // about the row find it on the server. The server's copy says "hello"; the HTML under test
    // reaches the view through the model alone. Call it before makeList(), as the tests do.
    qint64 postMessage(const QString& html)
    {
        const qint64 id = store().addStreamMessage(chat->organization(), chat->annId, chat->generalId,
                                                   QStringLiteral("t"), QStringLiteral("hello")).id;
        MessageEntity m;
        m.id = id;
        m.senderId = chat->annId;
        m.senderFullName = QStringLiteral("Ann Lee");
        m.content = html;
        m.subject = QStringLiteral("t");
        m.timestamp = 1765000000;
        m.flags = {QStringLiteral("read")};
        model->setMessages({m});
        return id;
    }

    // Needs the shell window, the model and the actions from init(). The list takes the window's
    // size once, so a test that wants another width has to resize the window first.
    void makeList()
    {
        QQmlComponent component(h->root.engine());
        // The address only names the inline source and gives it a base for relative paths. The
        // high z puts the list above its siblings in the window.
        component.setData("import QtQuick\nimport Halvory\nMessagesList { z: 1000 }", QUrl(QStringLiteral("qrc:/tst/List.qml")));
        // Initial properties are set before the component completes, so the list never runs
        // without its model and actions.
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("listModel"), QVariant::fromValue(model.get())},
             {QStringLiteral("actions"), QVariant::fromValue(actions.get())}});
        auto* item = qobject_cast<QQuickItem*>(object);
        QVERIFY2(item, qPrintable(component.errorString()));
        // Inside the application window's content, as a page is: the row
        // menu opens there, above the list.
        item->setParentItem(h->find(QStringLiteral("HalvoryApp")));
        item->setSize(QSizeF(h->window()->width(), h->window()->height()));
        list.reset(item);
    }

    // Waits for the row's delegate, since the view may create it some time after the model is
    // filled. A row that doesn't appear in time gives null, with the failure already recorded.
    QQuickItem* bubble(qint64 id)
    {
        QQuickItem* row = nullptr;
        // QTRY_VERIFY returns from its function without a value on failure, which would not
        // compile in a function returning a pointer. The lambda gives it a void function to leave.
        [&] { QTRY_VERIFY((row = ShellHarness::findIn(list.get(), QStringLiteral("messageRow_%1").arg(id)))); }();
        return row ? ShellHarness::findIn(row, QStringLiteral("bubble")) : nullptr;
    }

    // The scene point of the first character of `label` in the row's text.
    QPoint textPoint(qint64 id, const QString& label)
    {
        QQuickItem* text = ShellHarness::findIn(bubble(id), QStringLiteral("messageText"));
        if (!text)
            return {};
        QString plain;
        // Called by name, so the test needs no C++ type for the text item. The text comes back
        // without markup, so an index in it is also a cursor position.
        QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                                  Q_ARG(int, text->property("length").toInt()));
        // The label has to be in the text, and its first occurrence is taken. In "See the notes",
        // "the notes" is found at 4.
        const int at = int(plain.indexOf(label));
        QRectF box;
        // Position at + 1 is the edge between the label's first and second character, 5 in the
        // example. The cursor box there lies within the label, while the one at its start would
        // sit on the border to the text before it.
        QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, box), Q_ARG(int, at + 1));
        return text->mapToScene(box.center()).toPoint();
    }

    // Counts the logged requests for single users since the server started. The closing slash
    // matters: a target ending in "/users" is not counted.
    int userRequests() const
    {
        int count = 0;
        for (const auto& request : chat->server().requestLog())
            count += request.rawTarget.contains("/users/") ? 1 : 0;
        return count;
    }

    // The locale is shared by the whole process, which is why init() and cleanup() reset it; the
    // theme belongs to the shell's application and goes with it.
    void setAppearance(bool dark, bool russian)
    {
        runTask(LocaleSettings::instance().setLocale(russian ? AppLocale::ru : AppLocale::en));
        runTask(h->app()->themeCubit()->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
    }

    void shoot(const QString& name)
    {
        // Gives running transitions time to end before the picture is taken.
        QTest::qWait(250);
        h->window()->grabWindow().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private Q_SLOTS:
    // The style has to be chosen before the first Quick Controls type is loaded, so it is set once
    // here and not in init(). The folder is made here too, because saving an image doesn't create
    // one.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QDir().mkpath(shots);
    }

    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        chat = std::make_unique<ChatServerFixture>();
        for (int i = 0; i < 21; ++i)
            users << chat->organization().addUser(QStringLiteral("reader%1@halvory.local").arg(i),
                                                  QStringLiteral("Reader %1").arg(i), QStringLiteral("pw")).id;
        h = std::make_unique<ShellHarness>();
        auto remote = std::make_shared<UsersRemoteDataSourceImpl>(chat->client);
        auto messages = std::make_shared<MessagesRepositoryImpl>(std::make_shared<MessagesDataSourceImpl>(chat->client),
                                                                 remote);
        auto usersRepository = std::make_shared<UsersRepositoryImpl>(remote);
        h->container.registerFactory<MessageReadersCubit>([messages](DependencyContainer&) {
            return std::make_shared<MessageReadersCubit>(std::make_shared<GetMessageReadersUseCase>(messages));
        });
        // One test object serves all the tests, so the 2 left by userCardFetchesWhenOpened() has
        // to be undone.
        organization = 1;
        // One cache serves all card openings; a new one each time would fetch the user again. It
        // gets a function and not a number, so a later change of organization reaches it.
        h->container.registerLazySingleton<UserCardCache>([usersRepository, this](DependencyContainer&) {
            return std::make_shared<UserCardCache>(std::make_shared<GetUserByIdUseCase>(usersRepository),
                                                   [this] { return organization; });
        });
        launcher = std::make_shared<RecordingLauncher>();
        // Provided before the shell is shown, as are the factories above, so the application finds
        // the test's objects when it starts.
        h->provide<UrlLauncher>(launcher);
        AppTimings timings;
        // A minute is far longer than a test's waits, so the splash timer doesn't move the
        // application on beneath the list.
        timings.splashDelayMs = 60000;
        h->show(timings);
        h->window()->resize(900, 700);
        model = std::make_unique<MessageListModel>();
        // The current user is not Ann, who sends the messages, so each row is someone else's
        // message.
        model->setMyUserId(chat->demoId);
        actions = std::make_unique<MessageRowActions>();
        actions->setModel(model.get());
    }

    // Users go before what they use: the list holds the actions and the model, the actions hold
    // the model, and the shell's container holds repositories working through the fixture's
    // client. The fixture therefore goes last. The user ids are cleared because init() appends to
    // them.
    void cleanup()
    {
        list.reset();
        actions.reset();
        model.reset();
        h.reset();
        users.clear();
        launcher.reset();
        chat.reset();
        LocaleSettings::instance().resetToDefaults();
    }

    void readersTitleByCount_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("readers");
        QTest::addColumn<QString>("title");
        // The counts cover the plural forms: English 1 and 3, and in Russian 3 (few), 5 (many) and
        // 21, which ends in 1 and takes the singular, so its verb changes as well.
        QTest::newRow("en 1") << false << 1 << QStringLiteral("This message has been read by 1 person");
        QTest::newRow("en 3") << false << 3 << QStringLiteral("This message has been read by 3 people");
        QTest::newRow("ru 3") << true << 3 << QStringLiteral("Это сообщение прочли 3 человека");
        QTest::newRow("ru 5") << true << 5 << QStringLiteral("Это сообщение прочли 5 человек");
        QTest::newRow("ru 21") << true << 21 << QStringLiteral("Это сообщение прочёл 21 человек");
    }

    // The list's readers request opens the dialog, which lists the readers.
    void readersTitleByCount()
    {
        QFETCH(bool, russian);
        QFETCH(int, readers);
        QFETCH(QString, title);
        setAppearance(false, russian);
        const qint64 id = postMessage(QStringLiteral("<p>Who read this?</p>"));
        // Marks the first readers as having read the message, straight in the server's store,
        // before the dialog asks for them.
        for (int i = 0; i < readers; ++i)
            store().message(id)->flags[users.at(i)].insert(QStringLiteral("read"));
        makeList();
        QVERIFY(bubble(id));
        // Sends the list's own request by name, which leaves the row menu out of this test. The id
        // travels as a double, as QML numbers do.
        QMetaObject::invokeMethod(list.get(), "readersRequested", Q_ARG(double, double(id)));
        QQuickItem* label = nullptr;
        QTRY_VERIFY((label = h->findShown(QStringLiteral("readersTitle"))));
        QCOMPARE(label->property("text").toString(), title);
        // The count must match the marked readers exactly, so nobody else may appear in the list.
        QTRY_COMPARE(h->find(QStringLiteral("readersList"))->property("count").toInt(), readers);
    }

    // The row menu's "Viewed by" opens the dialog of that row's message.
    void menuViewedByOpensTheReaders()
    {
        const qint64 id = postMessage(QStringLiteral("<p>Who read this?</p>"));
        for (int i = 0; i < 2; ++i)
            store().message(id)->flags[users.at(i)].insert(QStringLiteral("read"));
        makeList();
        QQuickItem* box = bubble(id);
        QVERIFY(box);
        // The point lies just inside the bubble's top left corner, given in scene coordinates
        // because the click goes to the window.
        QuickItems::clickAfterHover(h->window(), Qt::RightButton, box->mapToScene(QPointF(6, 6)).toPoint());
        QQuickItem* entry = nullptr;
        QTRY_VERIFY((entry = h->findShown(QStringLiteral("menuReaders"))));
        // The menu is still opening when its entry is first found. Clicking at full progress makes
        // sure the entry is at its final place.
        QTRY_COMPARE(list->property("openMenu").value<QObject*>()->property("progress").toDouble(), 1.0);
        h->click(entry);
        QQuickItem* title = nullptr;
        QTRY_VERIFY((title = h->findShown(QStringLiteral("readersTitle"))));
        QCOMPARE(title->property("text").toString(), QStringLiteral("This message has been read by 2 people"));
        // Choosing an entry must also close the menu, which leaves openMenu null.
        QTRY_VERIFY(!list->property("openMenu").value<QObject*>());
    }

    void outsideLinkAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        // The answer is the object name of the button to press.
        QTest::newRow("open") << QStringLiteral("externalLinkOpen") << true;
        QTest::newRow("cancel") << QStringLiteral("externalLinkCancel") << false;
    }

    // A tapped link leaving the organization opens in the browser only
    // after the user's yes.
    void outsideLinkAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        const qint64 id = postMessage(QStringLiteral("<p>See <a href=\"https://elsewhere.example/page\">the notes</a></p>"));
        makeList();
        const QPoint link = textPoint(id, QStringLiteral("the notes"));
        // Moving there first lets the view notice the hovered link before the press.
        QTest::mouseMove(h->window(), link);
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, link);
        QQuickItem* button = nullptr;
        QTRY_VERIFY((button = h->findShown(answer)));
        QCOMPARE(h->findShown(QStringLiteral("externalLinkContent"))->property("text").toString(),
                 QStringLiteral("https://elsewhere.example/page"));
        // The question is on screen and unanswered, so nothing may have been opened yet.
        QVERIFY(launcher->launched.isEmpty());
        // Waits for the dialog to finish fading in before pressing its button.
        QTRY_VERIFY(button->opacity() == 1.0);
        h->click(button);
        QTRY_VERIFY(!h->findShown(QStringLiteral("externalLinkDialog")));
        // The launch may follow the closing of the dialog, so a yes is awaited, while after a no
        // the list is checked as it stands.
        if (opened)
            QTRY_COMPARE(launcher->launched, QList<QUrl>{QUrl(QStringLiteral("https://elsewhere.example/page"))});
        else
            QVERIFY(launcher->launched.isEmpty());
    }

    // A failed load says what could not be loaded and offers to try again;
    // Cancel closes the dialog.
    void readersRetryAfterFailure()
    {
        const qint64 id = postMessage(QStringLiteral("<p>Who read this?</p>"));
        store().message(id)->flags[users.at(0)].insert(QStringLiteral("read"));
        // Just the first load fails, with status 500. The retry reaches the server normally and
        // finds the one reader marked above.
        chat->server().failNext(QStringLiteral("/messages/%1/read_receipts").arg(id), 1, 500);
        makeList();
        QMetaObject::invokeMethod(list.get(), "readersRequested", Q_ARG(double, double(id)));
        QTRY_VERIFY(h->findShown(QStringLiteral("readersRetry")));
        // The failure takes the place of the title, so no reader count is shown for data that
        // never came.
        QVERIFY(!h->findShown(QStringLiteral("readersTitle")));
        QCOMPARE(h->findShown(QStringLiteral("loadFailedText"))->property("text").toString(),
                 QStringLiteral("Could not load who read the message"));
        h->click(h->findShown(QStringLiteral("tryAgain")));
        QTRY_VERIFY(h->findShown(QStringLiteral("readersTitle")));
        QCOMPARE(h->findShown(QStringLiteral("readersTitle"))->property("text").toString(),
                 QStringLiteral("This message has been read by 1 person"));
        QCOMPARE(h->find(QStringLiteral("readersList"))->property("count").toInt(), 1);
        h->click(h->findShown(QStringLiteral("readersCancel")));
        QTRY_VERIFY(!h->find(QStringLiteral("messageReadersModal")));
    }

    // Ten mentions draw ten chips without a request; a card fetches its user
    // when it opens and keeps it for the next opening of that organization.
    void userCardFetchesWhenOpened()
    {
        QString html = QStringLiteral("<p>");
        // The labels run from "@Reader 0" to "@Reader 9", so none is the start of another and
        // textPoint() finds the right chip.
        for (int i = 0; i < 10; ++i)
            html += QStringLiteral("<span class=\"user-mention\" data-user-id=\"%1\">@Reader %2</span> ")
                        .arg(users.at(i)).arg(i);
        html += QStringLiteral("</p>");
        const qint64 id = postMessage(html);
        makeList();
        QVERIFY(bubble(id));
        // A request that should not happen can't be waited for, so this leaves time for one to be
        // sent before the count is checked.
        QTest::qWait(200);
        QCOMPARE(userRequests(), 0);

        const QPoint chip = textPoint(id, QStringLiteral("@Reader 3"));
        QTest::mouseMove(h->window(), chip);
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QQuickItem* name = nullptr;
        QTRY_VERIFY((name = h->findShown(QStringLiteral("userCardName"))));
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("Reader 3"));
        QCOMPARE(h->findShown(QStringLiteral("userCardEmail"))->property("text").toString(),
                 QStringLiteral("reader3@halvory.local"));
        QCOMPARE(userRequests(), 1);

        QTest::keyClick(h->window(), Qt::Key_Escape);
        // The card has to be closed before the chip is clicked again, or the click would not be a
        // fresh opening.
        QTRY_VERIFY(!list->property("openCard").value<QObject*>());
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QTRY_VERIFY(h->findShown(QStringLiteral("userCardName")));
        // Still one request: the second card came from the cache.
        QCOMPARE(userRequests(), 1);

        // Another organization asks again.
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QTRY_VERIFY(!list->property("openCard").value<QObject*>());
        // The cache asks for the organization through the function given in init(), so the entry
        // kept for organization 1 no longer fits and the same user is fetched a second time.
        organization = 2;
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QTRY_COMPARE(userRequests(), 2);
    }

    void userCardShowsAFailure()
    {
        const qint64 id = postMessage(QStringLiteral("<p><span class=\"user-mention\" data-user-id=\"%1\">@Reader 0</span></p>")
                                          .arg(users.at(0)));
        // Two failures are queued, so a second request for this user would fail as well and the
        // error stays.
        chat->server().failNext(QStringLiteral("/users/%1").arg(users.at(0)), 2, 500);
        makeList();
        const QPoint chip = textPoint(id, QStringLiteral("@Reader 0"));
        QTest::mouseMove(h->window(), chip);
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QTRY_VERIFY(h->findShown(QStringLiteral("userCardError")));
        QVERIFY(!h->findShown(QStringLiteral("userCardName")));
    }

    // "Open chat" closes the card and opens the user's chat: up to lTablet
    // widths the "/chat" route of that user, without a chat id.
    void userCardOpensTheChat_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("tablet") << 500;
        QTest::newRow("lTablet") << 900;
    }
    void userCardOpensTheChat()
    {
        QFETCH(int, width);
        h->window()->resize(width, 700);
        // The resize may take effect later, and makeList() copies the window's size, so the new
        // width has to be in place first.
        QTRY_COMPARE(h->window()->width(), width);
        const qint64 id = postMessage(QStringLiteral("<p><span class=\"user-mention\" data-user-id=\"%1\">@Reader 0</span></p>")
                                          .arg(users.at(0)));
        makeList();
        const QPoint chip = textPoint(id, QStringLiteral("@Reader 0"));
        QTest::mouseMove(h->window(), chip);
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QQuickItem* open = nullptr;
        QTRY_VERIFY(h->findShown(QStringLiteral("userCardName")));
        QTRY_VERIFY((open = h->findShown(QStringLiteral("userCardOpenChat"))));
        QTRY_VERIFY(open->opacity() == 1.0);
        // Created right before the click, so that earlier changes of location are not counted.
        QSignalSpy moved(h->app()->router(), SIGNAL(locationChanged()));
        h->click(open);
        QTRY_VERIFY(!list->property("openCard").value<QObject*>());
        QTRY_VERIFY(moved.count() > 0);
        // The -1 fills the place of the chat id; the user's id follows it. For a user with id 42
        // the route would be "/direct-messages/-1/42".
        QCOMPARE(h->app()->router()->property("location").toString(),
                 QStringLiteral("/direct-messages/-1/%1").arg(users.at(0)));
        // Leaves the chat page again before cleanup() takes the shell down.
        h->app()->router()->pop();
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("russian");
        QTest::newRow("light-en") << false << false;
        QTest::newRow("dark-en") << true << false;
        QTest::newRow("light-ru") << false << true;
        QTest::newRow("dark-ru") << true << true;
    }

    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(bool, russian);
        // The row's name becomes part of the file name, as in "user-card-dark-ru.png", so row
        // names must differ and suit a file name.
        const QString suffix = QString::fromLatin1(QTest::currentDataTag());
        setAppearance(dark, russian);
        const qint64 id = postMessage(QStringLiteral("<p>Thanks <span class=\"user-mention\" data-user-id=\"%1\">@Reader 0</span>!</p>")
                                          .arg(users.at(0)));
        for (int i = 0; i < 3; ++i)
            store().message(id)->flags[users.at(i)].insert(QStringLiteral("read"));
        makeList();
        const QPoint chip = textPoint(id, QStringLiteral("@Reader 0"));
        QTest::mouseMove(h->window(), chip);
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, chip);
        QTRY_VERIFY(h->findShown(QStringLiteral("userCardName")));
        shoot(QStringLiteral("user-card-") + suffix);
        // The card is closed first, so that the second picture shows the readers dialog without
        // it.
        QTest::keyClick(h->window(), Qt::Key_Escape);
        QTRY_VERIFY(!list->property("openCard").value<QObject*>());
        QMetaObject::invokeMethod(list.get(), "readersRequested", Q_ARG(double, double(id)));
        QTRY_VERIFY(h->findShown(QStringLiteral("readersTitle")));
        shoot(QStringLiteral("readers-") + suffix);
    }

private:
    // The organization the card cache believes is current. Changing it in a test acts as a switch
    // of organization without signing in anywhere else.
    qint64 organization = 1;
};

// The tests open a real window, so they need a GUI application and a platform that can show or
// emulate one.
QTEST_MAIN(TstMessageDialogsView)
#include "tst_message_dialogs_view.moc"
