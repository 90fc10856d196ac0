/*
 * Runs the messenger's context menus and its topic and folder dialogs inside the signed-in
 * program, from a small QML page laid over the real window. Before a test function runs, the
 * program is started, the chats are awaited and that page is created; afterwards the borrowed
 * pointers are dropped and the program is stopped, so no state passes between tests through them.
 * A test opens a popup by invoking a QML function by name, then clicks and types through the
 * harness by object name. Results are read from three places: the visible items, the messenger
 * state and the devserver's request log. Answers the devserver is to refuse or hold back have to
 * be arranged before the click that sends the request.
 */
#include "app/signed_in_app_fixture.h"
#include "app/messenger_chats.h"
#include "features/messenger/messenger_cubit.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QtQml/QQmlExtensionPlugin>

// Q_IMPORT_QML_PLUGIN references a statically linked plugin. Without that reference the linker may
// drop it, and "import Halvory" in the host page would not resolve.
Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

// Milliseconds for waits that depend on the devserver's answers. Waits without it use QtTest's
// default of five seconds, enough for changes inside the window.
constexpr int slow = 30000;

// The menus and dialogs as the messenger screen hosts them, over the real
// holders: a throwaway page beside the program's own.
const char* const hostQml = R"(
import QtQuick
import Halvory

Item {
    id: root
    anchors.fill: parent
    property alias chatMenu: chatMenu
    property alias topicMenu: topicMenu
    ChatContextMenu { id: chatMenu }
    TopicContextMenu { id: topicMenu }
    CreateChatMenu { id: createMenu; onCreateChannelRequested: root.channelAsked = true }
    property bool channelAsked: false
    property alias createMenu: createMenu
    Item { id: button; objectName: "createChatButtonStandIn"; x: 80; y: 60; width: 40; height: 40 }
    function openCreateMenu() { createMenu.openAtPoint(button, 0, button.height) }
    function openCreateFolder() { createFolder.createObject(root).open() }
    Component { id: createFolder; CreateFolderDialog {} }
    function openUpdateFolder(uuid: string) { updateFolder.createObject(root, { uuid: uuid }).open() }
    Component { id: updateFolder; UpdateFolderDialog {} }
}
)";

// The entries a menu shows.
QStringList shownEntries(QQuickItem* menu)
{
    // The names come in the order of the object tree, and the tests compare them as ordered lists,
    // so moving an entry within its menu fails them just as a missing one does.
    QStringList names;
    // findChildren searches recursively, so entries nested in layouts inside the card are found
    // too.
    const QList<QQuickItem*> all = menu->findChildren<QQuickItem*>();
    for (QQuickItem* item : all) {
        // isVisible is false for an item whose ancestor is hidden, so a closed menu yields an
        // empty list. Items that are not entries are passed over by the suffix of their object
        // name.
        if (item->objectName().endsWith(QLatin1String("Entry")) && item->isVisible())
            names << item->objectName();
    }
    return names;
}

} // namespace

// The chat and topic menus and the create-topic dialog of the messenger,
// signed in to the demo devserver.
class TstE2eMessengerDialogs : public QObject {
    Q_OBJECT
private:
    // Owns the running program. It is started and stopped once per test function.
    SignedInAppFixture app;
    // Borrowed from the fixture; valid from startHost until cleanup.
    Harness* h = nullptr;
    // Owned by the window's content item through setParent, so it is not deleted here.
    QQuickItem* host = nullptr;

    // The host page publishes its menus as property aliases, which is how C++ reaches objects
    // known by id in QML. Both getters need a created host.
    QObject* chatMenu() const { return host->property("chatMenu").value<QObject*>(); }
    QObject* topicMenu() const { return host->property("topicMenu").value<QObject*>(); }
    MessengerCubit* holder() const { return h->app()->messengerCubit(); }

    // A failed check in here returns from this function alone. As it is called from init, QtTest
    // then skips the test function, so the tests can count on a loaded chat list and a host page.
    void startHost()
    {
        app.start();
        h = app.harness();
        // A failure inside app.start() returns from that call but not from this one, so it has to
        // be asked for before the harness is used.
        if (QTest::currentTestFailed())
            return;
        // Fixes the theme for the screenshots whose names say "light".
        h->app()->themeCubit()->switchDarkMode(false);
        // The menus are opened for a chat looked up by title, so the list has to be loaded first.
        // The second wait makes sure that "general" is really in it.
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("general")), slow);
        // The program's own engine is used, so the page shares its import paths, context and
        // singletons. A second engine would have its own copies.
        QQmlComponent component(h->root.engine());
        // The QML text comes from the string; the URL is the base for relative references and the
        // name shown in error messages.
        component.setData(hostQml, QUrl(QStringLiteral("qrc:/tests/DialogsHost.qml")));
        QObject* made = component.create();
        // create() returns null when the QML has an error, and the component's error text then
        // becomes the failure message.
        QVERIFY2(made, qPrintable(component.errorString()));
        host = qobject_cast<QQuickItem*>(made);
        // The two parents differ: setParent gives ownership, so the page goes with the window's
        // content, while setParentItem puts it into the scene and gives "anchors.fill: parent"
        // something to fill.
        host->setParent(h->window()->contentItem());
        host->setParentItem(h->window()->contentItem());
        // Lifts the page above siblings with a lower z, so its popups are not covered by the
        // program's own page.
        host->setZ(1000);
    }

    // Opens the menu of the chat with this title at a point in the content item's coordinates, and
    // returns once the card is fully opaque. A check that fails here does not stop the calling
    // test by itself.
    void openChatMenu(const QString& title, QPointF at = {300, 200})
    {
        const std::optional<ChatEntity> chat = chatTitled(*holder(), title);
        QVERIFY2(chat, qPrintable(title));
        // QML functions are invoked by name with arguments of matching types. The id travels as a
        // double, the number type of QML, which holds whole numbers exactly up to 2^53.
        QVERIFY(QMetaObject::invokeMethod(chatMenu(), "openFor", Q_ARG(QQuickItem*, h->window()->contentItem()),
                                          Q_ARG(double, at.x()), Q_ARG(double, at.y()),
                                          Q_ARG(double, double(chat->chatId))));
        QTRY_VERIFY(h->findShown(QStringLiteral("chatContextMenu")));
        // Its entries take presses once the card has come in.
        QTRY_VERIFY(h->findIn(h->findShown(QStringLiteral("chatContextMenu")), QStringLiteral("overlayCard"))->opacity()
                    == 1.0);
    }

    // A topic is addressed by its channel's id plus its name. Unlike openChatMenu, this waits
    // until the menu is shown but not for its card's opacity.
    void openTopicMenu(const QString& channel, const QString& topic)
    {
        const std::optional<ChatEntity> chat = chatTitled(*holder(), channel);
        QVERIFY2(chat, qPrintable(channel));
        QVERIFY(QMetaObject::invokeMethod(topicMenu(), "openFor", Q_ARG(QQuickItem*, h->window()->contentItem()),
                                          Q_ARG(double, 300), Q_ARG(double, 200),
                                          Q_ARG(double, double(chat->chatId)), Q_ARG(QString, topic)));
        QTRY_VERIFY(h->findShown(QStringLiteral("topicContextMenu")));
    }

    QObject* shownSnackBar() const
    {
        // Several bars of this name may exist at once, hidden ones included, so the visible
        // property decides. With none visible the result is null, which lets callers poll it in a
        // QTRY macro.
        for (QObject* bar : h->window()->contentItem()->findChildren<QObject*>(QStringLiteral("errorSnackBar"))) {
            if (bar->property("visible").toBool())
                return bar;
        }
        return nullptr;
    }

    // Counts visible menus of this name, so one that has been hidden but not yet deleted does not
    // count.
    int openMenus(const QString& name) const
    {
        int count = 0;
        for (QQuickItem* item : h->window()->contentItem()->findChildren<QQuickItem*>(name))
            count += item->isVisible() ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    // Runs before each test function, so a mute or a renamed folder in one test is made in a
    // program started for that test.
    void init() { startHost(); }

    // QtTest calls this after a failed test too. The pointers are cleared before the stop because
    // what they point to belongs to the running program.
    void cleanup()
    {
        host = nullptr;
        h = nullptr;
        app.stop();
    }

    // Five entries for a channel, three for a direct chat; opening another
    // chat's menu replaces the open one at once.
    void chatMenuEntries()
    {
        // "general" is a channel, so muting and topic creation are offered; the direct chat below
        // lacks those two entries.
        openChatMenu(QStringLiteral("general"));
        QCOMPARE(shownEntries(h->findShown(QStringLiteral("chatContextMenu"))),
                 (QStringList{"addToFolderEntry", "pinEntry", "muteChannelEntry", "readAllEntry", "createTopicEntry"}));
        h->shoot("messenger_chat_menu_channel_light_en");

        // The first menu is deliberately still open here, and the count of 1 is compared without a
        // wait, so two menus may not overlap even for a moment.
        openChatMenu(QStringLiteral("Анна Смирнова"), {400, 760});
        QCOMPARE(openMenus(QStringLiteral("chatContextMenu")), 1);
        QQuickItem* menu = h->findShown(QStringLiteral("chatContextMenu"));
        QCOMPARE(shownEntries(menu), (QStringList{"addToFolderEntry", "pinEntry", "readAllEntry"}));
        // Near the bottom it opens upward, its bottom edge at the pointer.
        QQuickItem* card = h->findIn(menu, QStringLiteral("overlayCard"));
        // The card's local point (0, height) is its bottom left corner. Mapped to the scene its y
        // has to be 760, the y passed to openChatMenu; the wait lets the layout settle.
        QTRY_COMPARE(card->mapToScene(QPointF(0, card->height())).y(), 760.0);
        app.setLook(true, true);
        h->shoot("messenger_chat_menu_direct_dark_ru");
    }

    // A refused mute shows the server's "msg" and changes nothing; an
    // accepted one shows when the server's event arrives.
    void muteChannel()
    {
        // Arranged before the click, so that the next request to this path gets status 500 and
        // this body. The count of 1 leaves the second attempt below to succeed.
        app.dev().failNext(QStringLiteral("/users/me/subscriptions/properties"), 1, 500,
                                 {{"result", "error"}, {"msg", "Mute refused here"}});
        openChatMenu(QStringLiteral("general"));
        h->click(QStringLiteral("muteChannelEntry"));
        QObject* bar = nullptr;
        // The assignment inside the condition keeps the bar that ended the wait, so the text is
        // read from that same object.
        QTRY_VERIFY_WITH_TIMEOUT((bar = shownSnackBar()), slow);
        QCOMPARE(bar->property("text").toString(), QStringLiteral("Mute refused here"));
        h->shoot("messenger_mute_failed_light_en");
        QVERIFY(!chatTitled(*holder(), QStringLiteral("general"))->isMuted);

        // Drops the refused request from the log, so the count of 1 below stands for the second
        // attempt.
        app.dev().clearRequestLog();
        openChatMenu(QStringLiteral("general"));
        h->click(QStringLiteral("muteChannelEntry"));
        QTRY_COMPARE_WITH_TIMEOUT(app.dev().requestsTo(QStringLiteral("/users/me/subscriptions/properties")).size(),
                                  1, slow);
        // The body is form encoded, so quotes and colons arrive as percent codes, for example %22
        // for a quote. It is decoded before the JSON fragments are searched for.
        const QByteArray body =
            QUrl::fromPercentEncoding(app.dev().requestsTo(QStringLiteral("/users/me/subscriptions/properties"))
                                          .constFirst()
                                          .body)
                .toUtf8();
        QVERIFY2(body.contains("\"property\":\"is_muted\"") && body.contains("\"value\":true"), body.constData());
        // The request being logged does not yet mean the state has changed, hence a separate wait
        // for the muted flag.
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("general"))->isMuted, slow);
        // The menu is opened afresh, and its entry has to offer the opposite action now that the
        // chat is muted.
        openChatMenu(QStringLiteral("general"));
        QCOMPARE(h->text(QStringLiteral("muteChannelEntry")), QStringLiteral("Unmute channel"));
    }

    // The topic menu stays open while its mute request runs, and closes
    // when the server has answered.
    void muteTopicKeepsMenuOpen()
    {
        // Set before the click, so the mute request is caught and its answer waits until
        // releaseAll.
        app.dev().holds().holdNext(QStringLiteral("/user_topics"));
        openTopicMenu(QStringLiteral("general"), QStringLiteral("office life"));
        QCOMPARE(shownEntries(h->findShown(QStringLiteral("topicContextMenu"))),
                 (QStringList{"topicReadAllEntry", "topicMuteEntry"}));
        h->shoot("messenger_topic_menu_light_en");
        h->click(QStringLiteral("topicMuteEntry"));
        // One held request proves that the click reached the server, so the menu is now examined
        // while the request is pending.
        QTRY_COMPARE_WITH_TIMEOUT(app.dev().holds().heldCount(), 1, slow);
        // That something does not happen cannot be polled for: the check would pass at once. The
        // pause gives a menu that closes too early time to do so.
        QTest::qWait(400);
        QCOMPARE(openMenus(QStringLiteral("topicContextMenu")), 1);
        app.dev().holds().releaseAll();
        QTRY_COMPARE_WITH_TIMEOUT(openMenus(QStringLiteral("topicContextMenu")), 0, slow);
        const QList<DevServer::LoggedRequest> sent = app.dev().requestsTo(QStringLiteral("/user_topics"));
        QCOMPARE(sent.size(), 1);
        // The policy is looked for in the request target, where the query string is, and not in
        // the body.
        QVERIFY2(sent.constFirst().rawTarget.contains("visibility_policy=1"), sent.constFirst().rawTarget.constData());
    }

    // Spaces only: the check's text, the dialog stays; " foo " opens "foo".
    void createTopic()
    {
        openChatMenu(QStringLiteral("general"));
        h->click(QStringLiteral("createTopicEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("topicNameField")), slow);
        // Choosing the entry has to close the menu by the time the dialog's field is shown.
        QCOMPARE(openMenus(QStringLiteral("chatContextMenu")), 0);
        // No error is shown before the first attempt to create the topic.
        QCOMPARE(h->text(QStringLiteral("topicNameError")), QString());
        h->type(QStringLiteral("topicNameField"), QStringLiteral("   "));
        h->click(QStringLiteral("topicCreateButton"));
        QTRY_COMPARE(h->text(QStringLiteral("topicNameError")), QStringLiteral("Enter topic name"));
        QVERIFY(h->findShown(QStringLiteral("createTopicDialog")) || h->findShown(QStringLiteral("topicNameField")));
        h->shoot("messenger_create_topic_error_light_en");

        h->type(QStringLiteral("topicNameField"), QStringLiteral(" foo "));
        h->click(QStringLiteral("topicCreateButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("topicNameField")), slow);
        // Both the topic and the chat are optional in the state, so the topic is awaited before
        // either is dereferenced.
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().selectedTopic.has_value(), slow);
        QCOMPARE(*holder()->state().selectedTopic, QStringLiteral("foo"));
        QCOMPARE(holder()->state().selectedChat->displayTitle, QStringLiteral("general"));
    }

    // Three rows under the button; a row removes the popup before the
    // screen's dialog is asked for.
    void createChatMenu()
    {
        QVERIFY(QMetaObject::invokeMethod(host, "openCreateMenu"));
        QTRY_VERIFY(h->findShown(QStringLiteral("createChatMenu")));
        // The row has to be enabled before it is clicked further down.
        QTRY_VERIFY(h->findShown(QStringLiteral("createGroupChatRow"))->isEnabled());
        QQuickItem* card = h->findIn(h->findShown(QStringLiteral("createChatMenu")), QStringLiteral("overlayCard"));
        QTRY_COMPARE(card->mapToScene(QPointF(0, 0)), QPointF(80, 100));
        h->shoot("messenger_create_chat_menu_light_en");
        h->click(QStringLiteral("createChannelRow"));
        QTRY_VERIFY(host->property("channelAsked").toBool());
        // Compared without a wait: once the signal has set channelAsked, the popup must already be
        // hidden.
        QCOMPARE(openMenus(QStringLiteral("createChatMenu")), 0);
    }

    // Empty or spaces: disabled, "done" inert; the trimmed title and the
    // default colour go on the wire, and the dialog closes after the save.
    void createFolder()
    {
        QVERIFY(QMetaObject::invokeMethod(host, "openCreateFolder"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("folderNameField")), slow);
        // The same button is watched through the whole test, from blank name to running save.
        QQuickItem* confirm = h->findShown(QStringLiteral("folderConfirmButton"));
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(h->text(QStringLiteral("folderPreviewTitle")), QStringLiteral("Preview"));
        h->type(QStringLiteral("folderNameField"), QStringLiteral("   "));
        QVERIFY(!confirm->isEnabled());
        // Requests logged up to here are dropped, so later counts cover what this dialog sends.
        app.dev().clearRequestLog();
        // Enter on a blank name sends nothing: the one folder request at the
        // end, the named one, proves it.
        QTest::keyClick(h->window(), Qt::Key_Return);
        // Reads the log anew at each call. Method and path ending are both checked, so a GET of
        // the same folders does not count as a save.
        const auto folderPosts = [this] {
            QList<DevServer::LoggedRequest> posts;
            for (const DevServer::LoggedRequest& request : app.dev().requestLog()) {
                if (request.method == "POST" && request.path().endsWith("folders/"))
                    posts << request;
            }
            return posts;
        };
        QVERIFY(folderPosts().isEmpty());
        QVERIFY(h->findShown(QStringLiteral("folderNameField")));

        h->type(QStringLiteral("folderNameField"), QStringLiteral(" Team "));
        QTRY_VERIFY(confirm->isEnabled());
        QCOMPARE(h->text(QStringLiteral("folderPreviewTitle")), QStringLiteral("Team"));
        h->shoot("messenger_create_folder_light_en");
        // Holding the answer keeps the save running long enough to press Return a second time.
        app.dev().holds().holdNext(QStringLiteral("/halvory/v1/folders/"));
        h->click(QStringLiteral("folderConfirmButton"));
        // While the save runs, neither the button nor "done" starts another.
        QTRY_VERIFY(!confirm->isEnabled());
        QTest::keyClick(h->window(), Qt::Key_Return);
        app.dev().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("folderNameField")), slow);
        const QList<DevServer::LoggedRequest> posts = folderPosts();
        // One POST in total covers both presses of Return: the one on the blank name and the one
        // during the save.
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(posts.constFirst().body).object();
        QCOMPARE(body.value("title").toString(), QStringLiteral("Team"));
        // The colour is a 32-bit ARGB value with full alpha, 0xFF2563EB. That is above 2147483647,
        // the largest int, so it is read with toInteger and compared as a 64-bit number.
        QCOMPARE(body.value("background_color_value").toInteger(), 4280640491LL);
    }

    // The edit dialog starts from the folder; without a tapped circle the
    // folder's own colour is saved, with the trimmed title.
    void updateFolderKeepsItsColour()
    {
        // The folder at index 1 is edited, so at least two have to be loaded.
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().folders.size() > 1, slow);
        // A copy, so the title and colour compared below are those from before the save.
        const FolderEntity folder = holder()->state().folders.at(1);
        QVERIFY(QMetaObject::invokeMethod(host, "openUpdateFolder", Q_ARG(QString, folder.uuid)));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("folderNameField")), slow);
        QCOMPARE(h->text(QStringLiteral("folderNameField")), folder.title);
        // The saved title has to be just "Renamed", so the typed text must replace the one the
        // field started with.
        h->type(QStringLiteral("folderNameField"), QStringLiteral(" Renamed "));
        app.dev().clearRequestLog();
        h->click(QStringLiteral("folderConfirmButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("folderNameField")), slow);
        QList<DevServer::LoggedRequest> puts;
        for (const DevServer::LoggedRequest& request : app.dev().requestLog()) {
            // The path is matched with contains, since it may go on after "folders/", unlike the
            // one for creating a folder.
            if (request.method == "PUT" && request.path().contains("folders/"))
                puts << request;
        }
        QCOMPARE(puts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(puts.constFirst().body).object();
        QCOMPARE(body.value("title").toString(), QStringLiteral("Renamed"));
        // Both sides are cut to 32 unsigned bits, so a colour sent as a signed number still
        // matches: -14326805 and 4280640491 are the same bits.
        QCOMPARE(quint32(body.value("background_color_value").toInteger()), quint32(folder.backgroundColor.rgba()));
    }
};

// Supplies main() with the application object and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstE2eMessengerDialogs)
#include "tst_e2e_messenger_dialogs.moc"
