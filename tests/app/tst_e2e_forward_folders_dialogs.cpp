/*
 * Drives the forward dialog and the select-folders dialog through the signed-in program, and
 * checks them from two sides: what the screen and the cubits show, and which requests the demo
 * devserver logged. Each test calls signIn() first, which starts the fixture, waits for the first
 * loads and adds a small QML host for the forward dialog; cleanup() takes it all down again. Held
 * and failed requests make the timing repeatable, and the log is cleared just before the step
 * whose requests are counted.
 */
#include "app/signed_in_app_fixture.h"
#include "app/messenger_chats.h"
#include "app/open_popups.h"
#include "devserver/endpoints/extension_store.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messages/messages_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/forward_list_model.h"
#include "features/messenger/view/select_folders_model.h"
#include "features/theme/theme_cubit.h"
#include "i18n/app_locale.h"
#include "i18n/locale_settings.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;

// The forward dialog as the conversation pages host it.
const char* const hostQml = R"(
import QtQuick
import Halvory

Item {
    anchors.fill: parent
    ForwardMessageDialog { id: forward }
    function openForward(messageId: double) { forward.openFor(messageId, "") }
}
)";

// What the folder requests were, in order: method and path below the API.
QStringList folderRequests(const DevServer& server)
{
    QStringList shown;
    for (const DevServer::LoggedRequest& request : server.requestLog()) {
        const QString path = QString::fromUtf8(request.path());
        // Cuts off what stands before the folder part, so a GET whose path ends in
        // "folders/X/items/" is listed as "GET folders/X/items/". Requests with no "folders/" in
        // the path are left out.
        const qsizetype at = path.indexOf(QStringLiteral("folders/"));
        if (at >= 0)
            shown << QString::fromLatin1(request.method) + QLatin1Char(' ') + path.mid(at);
    }
    return shown;
}

} // namespace

// The forward and select-folders dialogs, signed in to the demo devserver.
class TstE2eForwardFoldersDialogs : public QObject {
    Q_OBJECT
private:
    SignedInAppFixture app;
    // Borrowed from the fixture and valid only between signIn() and cleanup().
    Harness* h = nullptr;
    QQuickItem* host = nullptr;

    // Asked for anew on each call instead of being kept, so a polled condition reads the cubit
    // that the program holds at that moment, also after a switch of organization.
    MessengerCubit* holder() const { return h->app()->messengerCubit(); }
    devserver::ExtensionStore& extensions() { return devserver::ExtensionStore::of(app.dev()); }

    void signIn()
    {
        app.start();
        h = app.harness();
        // A failed check inside start() leaves only start() itself, so the failure has to be
        // looked up here before the harness is used.
        if (QTest::currentTestFailed())
            return;
        h->app()->themeCubit()->switchDarkMode(false);
        // The tests read chats and folders straight from this state, so they must not begin before
        // the chat list is complete, "general" is there and at least three folders have come.
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(chatTitled(*holder(), QStringLiteral("general")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().folders.size() > 2, slow);
        // The screen shows its rows once the first loads end.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("createChatButton")), slow);
        QQmlComponent component(h->root.engine());
        component.setData(hostQml, QUrl(QStringLiteral("qrc:/tests/ForwardHost.qml")));
        QObject* made = component.create();
        QVERIFY2(made, qPrintable(component.errorString()));
        host = qobject_cast<QQuickItem*>(made);
        // The two parents do different work: the QObject parent owns the host and deletes it with
        // the content item, while the parent item puts it in the scene and gives "anchors.fill:
        // parent" something to fill.
        host->setParent(h->window()->contentItem());
        host->setParentItem(h->window()->contentItem());
    }

    // Gives an empty string when no folder has the title, which lets a caller poll until a new
    // folder has loaded.
    QString folderUuid(const QString& title) const
    {
        for (const FolderEntity& folder : holder()->state().folders) {
            if (folder.title == title)
                return folder.uuid;
        }
        return {};
    }

    // Through the chat row menu of the messenger screen.
    void openSelectFolders(const QString& chat)
    {
        const std::optional<ChatEntity> row = chatTitled(*holder(), chat);
        QVERIFY2(row, qPrintable(chat));
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        QVERIFY(view);
        // The menu is opened by a direct call at a fixed point, so the chat's row need not be
        // scrolled into view. The chat id travels as a double, the number type of QML.
        QVERIFY(QMetaObject::invokeMethod(view, "openChatMenu", Q_ARG(QQuickItem*, h->window()->contentItem()),
                                          Q_ARG(double, 300), Q_ARG(double, 200),
                                          Q_ARG(double, double(row->chatId))));
        // The entry takes the press once the menu has come in.
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("addToFolderEntry")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(
            h->findIn(h->findShown(QStringLiteral("chatContextMenu")), QStringLiteral("overlayCard"))->opacity() == 1.0,
            slow);
        h->click(QStringLiteral("addToFolderEntry"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("selectFoldersSave")), slow);
    }

    // Null while the dialog is not open, so callers can poll it. Ask again after each reopening
    // instead of keeping the pointer from the time before.
    SelectFoldersModel* folderChoices() const
    {
        QObject* dialog = openPopup(h->window(), QStringLiteral("selectFoldersDialog"));
        return dialog ? dialog->property("foldersModel").value<SelectFoldersModel*>() : nullptr;
    }

    // Keeps the order of the rows, so the tests compare order as well as content.
    QStringList checkedTitles(SelectFoldersModel* model) const
    {
        QStringList titles;
        for (const FolderChoice& row : model->rows()) {
            if (row.checked)
                titles << row.title;
        }
        return titles;
    }

    void openForward(qint64 messageId)
    {
        // The argument type has to match the "double" declared in the host's QML function. The
        // tests pass -1 when no single message is meant and the waiting ones are to be forwarded.
        QVERIFY(QMetaObject::invokeMethod(host, "openForward", Q_ARG(double, double(messageId))));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("forwardList")), slow);
    }

    // A row of the forward list, scrolled into view first: the list builds
    // rows past its bottom edge, where a click would land on something else.
    void clickTarget(const QString& name)
    {
        QQuickItem* row = nullptr;
        // The assignment sits inside the polled condition, so the lookup is repeated until the row
        // exists and the pointer is set when the macro passes.
        QTRY_VERIFY2_WITH_TIMEOUT((row = h->findShown(name)), qPrintable(name), slow);
        QMetaObject::invokeMethod(h->findShown(QStringLiteral("forwardList")), "positionViewAtIndex",
                                  Q_ARG(int, row->property("index").toInt()), Q_ARG(int, 0 /* Beginning */));
        h->click(name);
    }

    void clickExpand(const QString& chat)
    {
        QQuickItem* row = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((row = h->findShown(chat)), qPrintable(chat), slow);
        QMetaObject::invokeMethod(h->findShown(QStringLiteral("forwardList")), "positionViewAtIndex",
                                  Q_ARG(int, row->property("index").toInt()), Q_ARG(int, 0 /* Beginning */));
        // The point below is worked out by hand from the arrow's place in the scene, so the scroll
        // must have taken effect first; otherwise the click would land where the arrow used to be.
        h->settle();
        // The object name of the arrow does not carry the chat's name, so it is looked up inside
        // this row. The click goes to its middle: an arrow of 24 by 24 is pressed at (12, 12).
        QQuickItem* arrow = h->findIn(row, QStringLiteral("forwardExpand"));
        QTest::mouseClick(h->window(), Qt::LeftButton, {},
                          arrow->mapToScene({arrow->width() / 2, arrow->height() / 2}).toPoint());
    }

    // Null when the list is not shown. The model belongs to the open dialog's list, so fetch it
    // after openForward().
    ForwardListModel* targets() const
    {
        QQuickItem* list = h->findShown(QStringLiteral("forwardList"));
        return list ? list->property("model").value<ForwardListModel*>() : nullptr;
    }

    QObject* shownSnackBar() const { return openPopup(h->window(), QStringLiteral("errorSnackBar")); }

    QList<MessageEntity> generalMessages(int count) const
    {
        QList<MessageEntity> messages;
        const qint64 general = chatTitled(*holder(), QStringLiteral("general"))->channelId.value_or(-1);
        for (const auto& message : app.dev().organization().chat.messages()) {
            // Takes the first matches in the server's own order, and fewer if the channel has
            // fewer, so the one message of generalMessages(1) is also the first of
            // generalMessages(2). Only the id is filled in; nothing else in these entities may be
            // relied on.
            if (message.isStream && message.streamId == general && messages.size() < count) {
                MessageEntity entity;
                entity.id = message.id;
                messages << entity;
            }
        }
        return messages;
    }

    void shootBoth(const QString& name)
    {
        h->shoot(name + QStringLiteral("_light_en"));
        app.setLook(true, true);
        h->shoot(name + QStringLiteral("_dark_ru"));
        // Puts the look back, since the checks that follow compare English texts.
        app.setLook(false, false);
    }

private Q_SLOTS:
    void initTestCase() { prepareScreenTests(); }

    void init()
    {
        // The locale settings are one shared instance, so what an earlier test left there would
        // otherwise carry over; the expected texts are in English.
        LocaleSettings::instance().resetToDefaults();
        runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    }

    void cleanup()
    {
        // Both pointers lead into objects that go away with the fixture, so they are cleared
        // before it stops.
        host = nullptr;
        h = nullptr;
        app.stop();
    }

    // Three waiting messages: "Forward (3)"; a double tap on a direct chat
    // fetches those ids once, makes them wait and opens the chat once.
    void forwardWaitingMessages()
    {
        signIn();
        const QList<MessageEntity> three = generalMessages(3);
        QCOMPARE(three.size(), 3);
        h->app()->messagesSelectCubit()->setForwardMessages(three);
        openForward(-1);
        QCOMPARE(h->text(QStringLiteral("forwardTitle")), QStringLiteral("Forward (3)"));
        shootBoth(QStringLiteral("forward_dialog"));
        // The spy needs the model of the open dialog, so it is made after openForward() and before
        // the first tap.
        QSignalSpy opened(targets(), &ForwardListModel::chatChosen);
        // A chat forwards the messages chosen when the dialog opened.
        h->app()->messagesSelectCubit()->setForwardMessages(three.mid(0, 1));

        app.dev().clearRequestLog();
        // Keeps the answer to the first tap's fetch waiting on the server. The second tap then
        // surely comes while that fetch is under way, which is the case under test; without the
        // hold the dialog might already have closed.
        app.dev().holds().holdNext(QStringLiteral("/messages"));
        const QString row = QStringLiteral("forwardChat_Sophie Turner");
        clickTarget(row);
        QTRY_COMPARE_WITH_TIMEOUT(app.dev().holds().heldCount(), 1, slow);
        clickTarget(row);
        app.dev().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("forwardList")), slow);
        QCOMPARE(opened.size(), 1);
        QList<DevServer::LoggedRequest> fetches;
        for (const DevServer::LoggedRequest& request : app.dev().requestsTo(QStringLiteral("/messages")))
            // The opened chat's own load sends "message_ids=null".
            if (request.rawTarget.contains("message_ids=%5B"))
                fetches << request;
        QCOMPARE(fetches.size(), 1);
        // The brackets and commas are percent-encoded in the raw target, so it is decoded before
        // the comparison. With ids 11, 12 and 13 the query must contain "message_ids=[11,12,13]",
        // in the order in which they were chosen.
        const QByteArray query = QUrl::fromPercentEncoding(fetches.constFirst().rawTarget).toUtf8();
        const QByteArray ids = QStringLiteral("message_ids=[%1,%2,%3]")
                                   .arg(three[0].id).arg(three[1].id).arg(three[2].id).toUtf8();
        QVERIFY2(query.contains(ids), query.constData());
        QList<qint64> waiting;
        for (const MessageEntity& message : h->app()->messagesSelectCubit()->state().selectedMessages)
            waiting << message.id;
        // All three wait again, although the selection was cut to one after the dialog had opened:
        // the fetched messages replace what was there.
        QCOMPARE(waiting, (QList<qint64>{three[0].id, three[1].id, three[2].id}));
        const std::optional<ChatEntity> sophie = chatTitled(*holder(), QStringLiteral("Sophie Turner"));
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().usersIds.toList(), sophie->dmIds.value_or(QList<qint64>()), slow);
    }

    // Nothing waiting: the menu's message alone, by its id; a failed fetch
    // keeps the dialog open on a direct chat and closes it on a topic.
    void forwardMenuMessageAndFailures()
    {
        signIn();
        h->app()->messagesSelectCubit()->setForwardMessages({});
        const qint64 id = generalMessages(1).constFirst().id;
        openForward(id);
        QCOMPARE(h->text(QStringLiteral("forwardTitle")), QStringLiteral("Forward"));
        const QString path = QStringLiteral("/messages/%1").arg(id);

        // Only the next request to this path fails, so later fetches are answered normally unless
        // they are set to fail too. The "msg" of the body is the text that the snack bar must
        // show.
        app.dev().failNext(path, 1, 500, {{"result", "error"}, {"msg", "Fetch refused"}});
        clickTarget(QStringLiteral("forwardChat_Sophie Turner"));
        QObject* bar = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bar = shownSnackBar()), slow);
        QCOMPARE(bar->property("text").toString(), QStringLiteral("Fetch refused"));
        QVERIFY(h->findShown(QStringLiteral("forwardList")));
        QVERIFY(h->app()->messagesSelectCubit()->state().selectedMessages.isEmpty());

        // A channel's body does nothing; its arrow shows placeholders, then topics.
        const std::optional<ChatEntity> general = chatTitled(*holder(), QStringLiteral("general"));
        // The topics must not be loaded yet, or the arrow would have nothing to fetch and no
        // placeholders to show.
        QVERIFY(!general->topics);
        const int rowsBefore = targets()->rowCount();
        const QString topicsPath = QStringLiteral("/users/me/%1/topics").arg(*general->channelId);
        // The log is not cleared here, so earlier requests for the topics are counted as a
        // baseline and the arrow must add exactly one.
        const qsizetype topicAsks = app.dev().requestsTo(topicsPath).size();
        clickTarget(QStringLiteral("forwardChat_general"));
        QCOMPARE(targets()->rowCount(), rowsBefore);
        QVERIFY(h->findShown(QStringLiteral("forwardList")));
        app.dev().holds().holdNext(topicsPath);
        clickExpand(QStringLiteral("forwardChat_general"));
        // The arrow's is the one request for the topics: the body's tap asked
        // for none, and unfolded nothing that the arrow then folded.
        QTRY_COMPARE_WITH_TIMEOUT(app.dev().holds().heldCount(), 1, slow);
        QCOMPARE(app.dev().requestsTo(topicsPath).size(), topicAsks + 1);
        // Four placeholder rows stand in while the answer is held: a list of 10 rows grows to 14.
        QTRY_COMPARE(targets()->rowCount(), rowsBefore + 4);
        h->shoot(QStringLiteral("forward_placeholders_light_en"));
        app.dev().holds().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("forwardTopic_office life")), slow);
        QVERIFY(!h->findShown(QStringLiteral("forwardPlaceholder")));
        h->shoot(QStringLiteral("forward_topics_light_en"));

        app.dev().failNext(path, 1, 500, {{"result", "error"}, {"msg", "Fetch refused again"}});
        clickTarget(QStringLiteral("forwardTopic_office life"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("forwardList")), slow);
        // The text is part of the polled condition because the bar of the first failure may still
        // be showing; waiting for just any bar could pick up the old text.
        QTRY_VERIFY((bar = shownSnackBar()) && bar->property("text").toString() == QStringLiteral("Fetch refused again"));
        QVERIFY(!holder()->state().selectedTopic);

        // A topic forwards what waits at the tap (here two messages that came
        // after the opening, in place of the menu's one); the channel opens on it.
        openForward(id);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("forwardChat_general")), slow);
        // Opening the dialog again shows the channel folded, so its arrow has to be pressed once
        // more before the topic can be tapped.
        clickExpand(QStringLiteral("forwardChat_general"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("forwardTopic_office life")), slow);
        const QList<MessageEntity> two = generalMessages(2);
        h->app()->messagesSelectCubit()->setForwardMessages(two);
        app.dev().clearRequestLog();
        clickTarget(QStringLiteral("forwardTopic_office life"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("forwardList")), slow);
        // The waiting messages are already at hand, so the menu's message must not be fetched by
        // its id.
        QCOMPARE(app.dev().requestsTo(path).size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(holder()->state().selectedTopic.value_or(QString()), QStringLiteral("office life"),
                                  slow);
        QList<qint64> waiting;
        for (const MessageEntity& message : h->app()->messagesSelectCubit()->state().selectedMessages)
            waiting << message.id;
        QCOMPARE(waiting, (QList<qint64>{two[0].id, two[1].id}));
    }

    // The tab of the chat list opens; a deleted folder returns it to "All".
    void forwardFolderTabs()
    {
        signIn();
        // The position in the folder list serves as the tab number: with "Люди" as the third
        // folder, people is 2.
        const int people = int(std::distance(holder()->state().folders.begin(),
                                              std::find_if(holder()->state().folders.begin(),
                                                           holder()->state().folders.end(),
                                                           [](const FolderEntity& f) { return f.title == "Люди"; })));
        QVERIFY(people > 1);
        h->app()->messengerCubit()->chooseFolder(people);
        QTRY_COMPARE(holder()->state().selectedFolderIndex, people);
        openForward(-1);
        QCOMPARE(targets()->tabIndex(), people);
        // "general" is not in this folder and "Sophie Turner" is, so the pair shows that the list
        // is filtered and not merely empty.
        QTRY_VERIFY(!h->findShown(QStringLiteral("forwardChat_general")));
        QTRY_VERIFY(h->findShown(QStringLiteral("forwardChat_Sophie Turner")));
        h->shoot(QStringLiteral("forward_folder_tab_light_en"));
        FolderEntity work;
        for (const FolderEntity& folder : holder()->state().folders)
            if (folder.title == QStringLiteral("Work"))
                work = folder;
        // The deleted folder is "Work", not the one whose tab is open, and the tab still goes back
        // to 0. The index alone would not do as a reference, since removing an earlier folder
        // shifts those behind it.
        runTask(holder()->deleteFolder(work));
        QTRY_COMPARE_WITH_TIMEOUT(targets()->tabIndex(), 0, slow);
        QTRY_VERIFY(h->findShown(QStringLiteral("forwardChat_general")));
    }

    // Server order: the chat leaves B and joins C, A is left alone; the
    // choice shows on reopening, and an unchanged save only reads.
    void selectFolders()
    {
        signIn();
        const qint64 engineering = chatTitled(*holder(), QStringLiteral("engineering"))->chatId;
        const QString work = folderUuid(QStringLiteral("Work"));
        const QString people = folderUuid(QStringLiteral("Люди"));
        // Written straight into the server's store, past the program, so loadFolders() has to run
        // before the new folder can be found in the state.
        extensions().addItem(people, engineering);
        const QString clients =
            extensions().addFolder(app.server().demo.demoUserId(), QStringLiteral("Clients"), 0xFF0D9488,
                                   QStringLiteral("created")).uuid;
        runTask(holder()->loadFolders());
        QTRY_VERIFY_WITH_TIMEOUT(!folderUuid(QStringLiteral("Clients")).isEmpty(), slow);

        openSelectFolders(QStringLiteral("engineering"));
        SelectFoldersModel* model = folderChoices();
        QVERIFY(model);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isLoading(), slow);
        QCOMPARE(checkedTitles(model), (QStringList{"Work", "Люди"}));
        QStringList offered;
        for (const FolderChoice& row : model->rows())
            offered << row.title;
        // The dialog offers only real folders; the "All" tab of the chat list is no row here.
        QCOMPARE(offered, (QStringList{"Work", "Люди", "Clients"}));
        shootBoth(QStringLiteral("select_folders"));

        // Each click flips one choice: "Люди" goes off and "Clients" comes on, while "Work" stays
        // as it was.
        h->click(QStringLiteral("folderChoice_Люди"));
        h->click(QStringLiteral("folderChoice_Clients"));
        QTRY_COMPARE(checkedTitles(model), (QStringList{"Work", "Clients"}));
        // Opening the dialog has sent requests of its own; clearing them here leaves only those of
        // the save.
        app.dev().clearRequestLog();
        h->click(QStringLiteral("selectFoldersSave"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("selectFoldersSave")), slow);
        const QStringList sent = folderRequests(app.dev());
        const QStringList deletes = sent.filter(QStringLiteral("DELETE "));
        QCOMPARE(deletes.size(), 1);
        QVERIFY2(deletes.constFirst().startsWith("DELETE folders/" + people + "/items/"), qPrintable(deletes.constFirst()));
        // The save reads the folder list, then goes folder by folder, reading the items before it
        // changes anything. "Work" is read and left alone, "Люди" loses the chat and "Clients"
        // gains it. The item id in the DELETE path is not known beforehand, so that entry is taken
        // from the log after its start has been checked above.
        QCOMPARE(sent, (QStringList{"GET folders/", "GET folders/" + work + "/items/", "GET folders/" + people + "/items/",
                                    deletes.constFirst(), "GET folders/" + clients + "/items/",
                                    "POST folders/" + clients + "/items/"}));

        openSelectFolders(QStringLiteral("engineering"));
        model = folderChoices();
        QTRY_VERIFY_WITH_TIMEOUT(model && !model->isLoading(), slow);
        QCOMPARE(checkedTitles(model), (QStringList{"Work", "Clients"}));
        app.dev().clearRequestLog();
        h->click(QStringLiteral("selectFoldersSave"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("selectFoldersSave")), slow);
        for (const QString& request : folderRequests(app.dev()))
            QVERIFY2(request.startsWith(QStringLiteral("GET ")), qPrintable(request));
    }

    // A failed load: nothing checked, "Save" off, the snack bar says so.
    void selectFoldersLoadFails()
    {
        signIn();
        // Set only after signing in, so that the sign-in's own folder loads succeed and the
        // failure meets the load started by the dialog. No body is given, and the bar shows the
        // program's own sentence.
        app.dev().failNext(QStringLiteral("/halvory/v1/folders/"), 1, 500);
        openSelectFolders(QStringLiteral("дизайн"));
        SelectFoldersModel* model = folderChoices();
        QTRY_VERIFY_WITH_TIMEOUT(model && model->loadFailed(), slow);
        QVERIFY(checkedTitles(model).isEmpty());
        QVERIFY(!h->findShown(QStringLiteral("selectFoldersSave"))->isEnabled());
        QObject* bar = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bar = shownSnackBar()), slow);
        QCOMPARE(bar->property("text").toString(), QStringLiteral("Could not load the chat's folders"));
        h->shoot(QStringLiteral("select_folders_failed_light_en"));
    }

    // A switch of organization closes an open dialog; nothing of it reaches
    // the other server.
    void organizationSwitchClosesDialogs()
    {
        DemoServer second;
        // Organizations are looked up by name in this test, so the two servers need different
        // ones.
        second.server->organization().realmName = QStringLiteral("Second Demo");
        signIn();
        const qint64 first = h->organizationId(app.server().realmName());
        h->app()->addOrganization(second.url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second.realmName()) > 0, slow);
        const qint64 other = h->organizationId(second.realmName());
        h->app()->selectOrganization(other);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), second.url(), slow);
        // Signing in to the second server as well lets the later switches lead straight to its
        // messenger instead of the sign-in page.
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("messengerPage"), slow);
        h->app()->selectOrganization(first);
        QTRY_VERIFY_WITH_TIMEOUT(holder()->state().foundOldestMessage
                                     && chatTitled(*holder(), QStringLiteral("engineering"))
                                     && holder()->state().folders.size() > 2,
                                 slow);

        openSelectFolders(QStringLiteral("engineering"));
        QTRY_VERIFY_WITH_TIMEOUT(folderChoices() && !folderChoices()->isLoading(), slow);
        // Leaves a changed but unsaved choice in the dialog, so there is something that could be
        // sent by mistake when the switch closes it.
        h->click(QStringLiteral("folderChoice_Work"));
        second.server->clearRequestLog();
        h->app()->selectOrganization(other);
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("selectFoldersSave")), slow);

        // The host hangs on the window's content item and not on a page, so it can still open the
        // dialog while the other organization is selected.
        openForward(-1);
        h->app()->selectOrganization(first);
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("forwardList")), slow);
        // A request that must not come cannot be polled for, so a fixed time is allowed for a late
        // one to arrive. Reads are expected, as the second organization loads its own folders;
        // only a change would break the rule.
        QTest::qWait(500);
        for (const QString& request : folderRequests(*second.server))
            QVERIFY2(request.startsWith(QStringLiteral("GET ")), qPrintable(request));
    }
};

QTEST_MAIN(TstE2eForwardFoldersDialogs)
#include "tst_e2e_forward_folders_dialogs.moc"
