#include "app/e2e_harness.h"
#include "app/message_dialogs.h"
#include "devserver/endpoints/upload_store.h"
#include "features/download_files/download_files_cubit.h"
#include "features/auth/auth_cubit.h"
#include "features/messages/message_readers_model.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "i18n/locale_settings.h"
#include "navigation/holders/organization_list.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

// The channels a server's chat list holds for the demo user: those with a
// message the user may see.
QSet<QString> channelsOnServer(DevServer& server, qint64 userId)
{
    devserver::ChatStore& chat = server.organization().chat;
    QSet<QString> names;
    for (const devserver::ChatMessage& message : chat.messages()) {
        if (!message.isStream || !devserver::ChatStore::isVisibleTo(message, userId))
            continue;
        if (const devserver::Channel* channel = chat.channel(message.streamId))
            names.insert(channel->name);
    }
    return names;
}

QSet<QString> channelsShown(const MessengerCubit& holder)
{
    QSet<QString> names;
    for (const ChatEntity& chat : holder.state().chats) {
        if (chat.type == ChatType::channel)
            names.insert(chat.displayTitle);
    }
    return names;
}

// What a server logged against the rule that credentials belong to one
// organization: requests that needed credentials and came without, and
// requests with credentials the server does not know (another
// organization's). Each line names the request.
QStringList credentialFaults(const DevServer& server)
{
    QStringList faults;
    for (const DevServer::LoggedRequest& request : server.requestLog()) {
        const QString line = QString::fromLatin1(request.method + ' ' + request.path());
        if (request.credentials == DevServer::Credentials::Foreign)
            faults << QStringLiteral("another organization's credentials: ") + line;
        else if (request.needsCredentials && request.credentials == DevServer::Credentials::None)
            faults << QStringLiteral("no credentials: ") + line;
    }
    return faults;
}

// What a server of an organization not signed in was asked beyond the
// sign-in's own requests (its settings, its login page and key, its icon)
// or with credentials it does not know. Each line names the request.
QStringList askedWithoutSignIn(DevServer& server)
{
    const QSet<QByteArray> signIn{"/api/v1/server_settings", "/api/v1/fetch_api_key", "/accounts/login/",
                                  server.organization().realmIcon.toUtf8()};
    QStringList asked;
    for (const DevServer::LoggedRequest& request : server.requestLog()) {
        const QString line = QString::fromLatin1(request.method + ' ' + request.path());
        if (request.credentials == DevServer::Credentials::Foreign)
            asked << QStringLiteral("another organization's credentials: ") + line;
        else if (request.credentials == DevServer::Credentials::None && !signIn.contains(request.path()))
            asked << QStringLiteral("no credentials: ") + line;
    }
    return asked;
}

// The avatars a server was asked for that are not its users'.
QStringList foreignAvatars(DevServer& server)
{
    QStringList foreign;
    for (const DevServer::LoggedRequest& request : server.requestLog()) {
        const QString path = QString::fromLatin1(request.path());
        if (!path.startsWith(QLatin1String("/avatar/")))
            continue;
        if (!server.organization().userById(path.mid(8).toLongLong()))
            foreign << path;
    }
    return foreign;
}

// The files a server was asked for under "/user_uploads/" that it does not hold.
QStringList foreignDownloads(DevServer& server)
{
    QStringList foreign;
    const devserver::UploadStore& uploads = devserver::UploadStore::of(server);
    for (const DevServer::LoggedRequest& request : server.requestLog()) {
        const QString path = QString::fromLatin1(request.path());
        if (path.startsWith(QLatin1String("/user_uploads/"))
            && !uploads.attachmentByPath(path.mid(int(qstrlen("/user_uploads/")))))
            foreign << path;
    }
    return foreign;
}

} // namespace

// Two organizations in one program, switched quickly back and forth: each
// keeps its own chat list, its requests go only to its own server with its
// own credentials, and its pictures come only from its own server.
class TstE2eOrganizations : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;
    std::unique_ptr<DemoServer> first;
    std::unique_ptr<DemoServer> second;
    qint64 firstId = -1;
    qint64 secondId = -1;

    void signInTo(DemoServer& server)
    {
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("scaffoldDesktopAppBar"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
    }

    // Two demo organizations told apart by a channel each, and a colleague
    // of the second one's own (an id the first server does not have) who
    // writes to the demo user: the chat lists and the avatars show which
    // server a row came from.
    void makeServers()
    {
        first = std::make_unique<DemoServer>();
        second = std::make_unique<DemoServer>();
        second->server->organization().realmName = QStringLiteral("Second Demo");
        const std::pair<DemoServer*, const char*> ownChannels[] = {{first.get(), "first-only"},
                                                                   {second.get(), "second-only"}};
        for (const auto& [server, name] : ownChannels) {
            devserver::Organization& organization = server->server->organization();
            const devserver::Channel& channel = organization.chat.addChannel(QString::fromLatin1(name));
            organization.chat.addStreamMessage(organization, server->demo.colleagues().constFirst().id, channel.id,
                                               QStringLiteral("hello"), QStringLiteral("Only here"));
        }
        devserver::Organization& other = second->server->organization();
        qint64 ownId = 0;
        while (ownId == 0 || first->server->organization().userById(ownId))
            ownId = other.addUser(QStringLiteral("own%1@second.local").arg(other.users().size()),
                                  QStringLiteral("Second Colleague"), QStringLiteral("pw")).id;
        other.chat.addDirectMessage(other, ownId, {second->demo.demoUserId()}, QStringLiteral("From the second"));
    }

    // Signed in to the first, then to the second (added and made current);
    // the servers' logs start afresh then unless `keepLogs`.
    void signInToBoth(bool keepLogs = false)
    {
        makeServers();
        h = std::make_unique<Harness>(*profile);
        h->start(first->url());
        signInTo(*first);
        firstId = h->organizationId(first->realmName());
        h->app()->addOrganization(second->url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second->realmName()) > 0, slow);
        secondId = h->organizationId(second->realmName());
        h->app()->selectOrganization(secondId);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), second->url(), slow);
        signInTo(*second);
        waitShown(*second, secondId);
        // From here on both are signed in: what each server is asked must
        // carry that organization's own credentials.
        if (!keepLogs) {
            first->server->clearRequestLog();
            second->server->clearRequestLog();
        }
    }

    // Its sign-in page shows, done with what it asks of the server (the
    // login page is its last request).
    void showsSignInPageOf(DevServer& server)
    {
        const auto loginPagesAsked = [&server] {
            int asked = 0;
            for (const DevServer::LoggedRequest& request : server.requestLog())
                asked += request.path() == "/accounts/login/" ? 1 : 0;
            return asked;
        };
        const int before = loginPagesAsked();
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("emailField")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(loginPagesAsked() > before, slow);
    }

    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    // The organization is the one on screen with its first load done, and
    // its chat list holds its server's channels, no other's.
    void waitShown(DevServer& server, qint64 organizationId, qint64 userId)
    {
        MessengerCubit* holder = h->app()->messengerCubit();
        const QSet<QString> expected = channelsOnServer(server, userId);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->organizationList()->selectedOrganizationId() == organizationId
                                     && screen() && !screen()->isInitialLoading()
                                     && holder->chatListOrganizationId() == organizationId
                                     && channelsShown(*holder) == expected,
                                 slow);
    }
    void waitShown(DemoServer& server, qint64 organizationId)
    {
        waitShown(*server.server, organizationId, server.demo.demoUserId());
    }

    // The open chat's title in the messenger holder; empty with none open.
    QString openChat() const
    {
        const std::optional<ChatEntity>& chat = h->app()->messengerCubit()->state().selectedChat;
        return chat ? chat->displayTitle : QString();
    }

    void open(const QString& title)
    {
        MessengerCubit* holder = h->app()->messengerCubit();
        for (const ChatEntity& chat : holder->state().chats) {
            if (chat.displayTitle == title) {
                holder->selectChat(chat);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no chat ") + title));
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
        QTest::qWait(300);
        first.reset();
        second.reset();
        profile.reset();
    }

    // To the second organization and straight back, ten times, with the
    // second one's first load done or still running: each time the first
    // organization comes up with its own chat list, and neither server is
    // asked anything without credentials or with the other's.
    void quickSwitchesKeepEachOrganizationWhole_data()
    {
        QTest::addColumn<bool>("duringFirstLoad");
        QTest::newRow("after the second one's first load") << false;
        QTest::newRow("while the second one's first load runs") << true;
    }
    void quickSwitchesKeepEachOrganizationWhole()
    {
        QFETCH(bool, duringFirstLoad);
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        h->app()->selectOrganization(firstId);
        waitShown(*first, firstId);
        for (int round = 0; round < 10; ++round) {
            if (duringFirstLoad) {
                // The second one's first page stays unanswered until the
                // user is back on the first organization.
                second->server->holds().holdNext(QStringLiteral("/messages"));
                h->app()->selectOrganization(secondId);
                QTRY_VERIFY_WITH_TIMEOUT(second->server->holds().heldCount() > 0, slow);
                h->app()->selectOrganization(firstId);
                second->server->holds().releaseAll();
            } else {
                h->app()->selectOrganization(secondId);
                h->app()->selectOrganization(firstId);
            }
            waitShown(*first, firstId);
            if (QTest::currentTestFailed()) {
                qWarning() << "round" << round << "shows" << channelsShown(*h->app()->messengerCubit());
                return;
            }
        }
        waitShown(*first, firstId);
        h->app()->selectOrganization(secondId);
        waitShown(*second, secondId);
        h->shoot(duringFirstLoad ? "organizations_switched_during_load" : "organizations_switched");

        QVERIFY2(credentialFaults(*first->server).isEmpty(), qPrintable(credentialFaults(*first->server).join(u'\n')));
        QVERIFY2(credentialFaults(*second->server).isEmpty(), qPrintable(credentialFaults(*second->server).join(u'\n')));
        QVERIFY2(foreignAvatars(*first->server).isEmpty(), qPrintable(foreignAvatars(*first->server).join(u' ')));
        QVERIFY2(foreignAvatars(*second->server).isEmpty(), qPrintable(foreignAvatars(*second->server).join(u' ')));
    }

    // Quick switches that leave an organization before its first load came
    // back: each organization still comes back with the chat it had open.
    void eachKeepsItsOpenChatAcrossQuickSwitches()
    {
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        open(QStringLiteral("general"));
        h->app()->selectOrganization(firstId);
        waitShown(*first, firstId);
        open(QStringLiteral("first-only"));
        for (int round = 0; round < 3; ++round) {
            second->server->holds().holdNext(QStringLiteral("/messages"));
            h->app()->selectOrganization(secondId);
            QTRY_VERIFY_WITH_TIMEOUT(second->server->holds().heldCount() > 0, slow);
            h->app()->selectOrganization(firstId);
            second->server->holds().releaseAll();
            waitShown(*first, firstId);
            QTRY_COMPARE_WITH_TIMEOUT(openChat(), QStringLiteral("first-only"), slow);
        }
        h->app()->selectOrganization(secondId);
        waitShown(*second, secondId);
        QTRY_COMPARE_WITH_TIMEOUT(openChat(), QStringLiteral("general"), slow);
    }

    // The organization left goes from the screen the moment another is
    // selected, before the new one's sign-in check (a keyring read) answers:
    // the screen shows the new one loading, never the old one's chats under
    // the new selection. Both keep their open chat for their return.
    void theLeftOrganizationGoesFromTheScreenAtOnce()
    {
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        open(QStringLiteral("second-only"));
        for (int round = 0; round < 2; ++round) {
            const bool toFirst = round == 0;
            const qint64 to = toFirst ? firstId : secondId;
            h->app()->selectOrganization(to);
            QCOMPARE(h->app()->selectedOrganizationId(), double(to));
            QVERIFY(h->app()->signedInOrganizationId() != double(to));  // its check has not answered yet
            QVERIFY(channelsShown(*h->app()->messengerCubit()).isEmpty());
            QVERIFY(openChat().isEmpty());
            QVERIFY(screen()->isInitialLoading());
            QVERIFY(h->findShown(QStringLiteral("messengerProgress")));
            QVERIFY(!h->findShown(QStringLiteral("chatList")));
            if (toFirst) {
                waitShown(*first, firstId);
                open(QStringLiteral("first-only"));
            } else {
                waitShown(*second, secondId);
                QTRY_COMPARE_WITH_TIMEOUT(openChat(), QStringLiteral("second-only"), slow);
            }
        }
        h->app()->selectOrganization(firstId);
        waitShown(*first, firstId);
        QTRY_COMPARE_WITH_TIMEOUT(openChat(), QStringLiteral("first-only"), slow);
    }

    // A first load that fails (here twice) is asked again until it comes:
    // the organization is not left with an empty chat list.
    void aFailedFirstLoadIsAskedAgain()
    {
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        first->server->failNext(QStringLiteral("/messages"), 2, 500);
        h->app()->selectOrganization(firstId);
        waitShown(*first, firstId);
        QVERIFY(!h->app()->messengerCubit()->firstPageFailed());
    }

    // An organization listed but not signed in, just added or signed out
    // of, and shown on its sign-in page (twice, with a switch to the other
    // one between): its server is asked only what signing in asks, none of
    // the account's data without credentials.
    void anOrganizationNotSignedInIsAskedOnlyItsSignIn_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("added, on its sign-in page") << false;
        QTest::newRow("signed out of") << true;
    }
    void anOrganizationNotSignedInIsAskedOnlyItsSignIn()
    {
        QFETCH(bool, signedOut);
        if (signedOut) {
            signInToBoth();
            if (QTest::currentTestFailed())
                return;
            runTask(h->container.get<AuthCubit>()->logout());
        } else {
            makeServers();
            h = std::make_unique<Harness>(*profile);
            h->start(first->url());
            signInTo(*first);
            firstId = h->organizationId(first->realmName());
            second->server->clearRequestLog();
            h->app()->addOrganization(second->url(), QJSValue());
            QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second->realmName()) > 0, slow);
            secondId = h->organizationId(second->realmName());
        }
        for (int visit = 0; visit < 2; ++visit) {
            if (visit > 0 || !signedOut)
                h->app()->selectOrganization(secondId);
            showsSignInPageOf(*second->server);
            h->app()->selectOrganization(firstId);
            waitShown(*first, firstId);
        }
        QVERIFY2(credentialFaults(*first->server).isEmpty(), qPrintable(credentialFaults(*first->server).join(u'\n')));
        const QStringList asked = askedWithoutSignIn(*second->server);
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(u'\n')));
    }

    // Each organization's avatars are asked of its own server only, across
    // switches: the second one's colleague (an id the first server lacks)
    // is never asked of the first server, and both servers are asked for
    // avatars at all.
    void avatarsComeFromTheirOwnServer()
    {
        signInToBoth(true);
        if (QTest::currentTestFailed())
            return;
        for (int round = 0; round < 3; ++round) {
            h->app()->selectOrganization(firstId);
            waitShown(*first, firstId);
            h->app()->selectOrganization(secondId);
            waitShown(*second, secondId);
        }
        h->settle();
        const auto avatarsAsked = [](const DevServer& server) {
            int asked = 0;
            for (const DevServer::LoggedRequest& request : server.requestLog())
                asked += request.path().startsWith("/avatar/") ? 1 : 0;
            return asked;
        };
        QTRY_VERIFY_WITH_TIMEOUT(avatarsAsked(*first->server) > 0 && avatarsAsked(*second->server) > 0, slow);
        QVERIFY2(foreignAvatars(*first->server).isEmpty(), qPrintable(foreignAvatars(*first->server).join(u' ')));
        QVERIFY2(foreignAvatars(*second->server).isEmpty(), qPrintable(foreignAvatars(*second->server).join(u' ')));
    }

    // A message's file is downloaded from its own organization's server with
    // that organization's credentials, also when the answer comes after a
    // switch to the other one: neither server is asked for the other's file.
    void downloadsComeFromTheirOwnServer()
    {
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        // The downloads folder of this run, not the user's.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", profile->dir.path().toUtf8());
        const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
        const std::pair<DemoServer*, qint64> organizations[] = {{first.get(), firstId}, {second.get(), secondId}};
        QHash<qint64, QString> hrefs;
        for (const auto& [server, id] : organizations) {
            devserver::UploadStore& uploads = devserver::UploadStore::of(*server->server);
            const devserver::UploadStore::Attachment& file = uploads.addAttachment(
                server->demo.demoUserId(), QStringLiteral("report.txt"), server->url().toUtf8(), std::nullopt, "text/plain");
            hrefs.insert(id, QStringLiteral("/user_uploads/") + file.pathId);
        }
        DownloadFilesCubit* downloads = h->app()->downloadFilesCubit();
        for (const auto& [server, id] : organizations) {
            const qint64 other = id == firstId ? secondId : firstId;
            h->app()->selectOrganization(id);
            waitShown(*server, id);
            // Its answer waits until the other organization is shown.
            server->server->holds().holdNext(hrefs.value(id));
            downloads->download(hrefs.value(id));
            QTRY_VERIFY_WITH_TIMEOUT(server->server->holds().heldCount() > 0, slow);
            h->app()->selectOrganization(other);
            waitShown(id == firstId ? *second : *first, other);
            server->server->holds().releaseAll();
        }
        for (const auto& [server, id] : organizations) {
            h->app()->selectOrganization(id);
            waitShown(*server, id);
            QTRY_COMPARE_WITH_TIMEOUT(downloads->statusOf(hrefs.value(id)), QStringLiteral("downloaded"), slow);
            QFile saved(downloads->filePathOf(hrefs.value(id)));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), server->url().toUtf8());
            const QStringList faults = credentialFaults(*server->server) + foreignDownloads(*server->server);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        }
    }

    // Who read a message is asked in two requests (who, then those users):
    // with a switch between them, both still go to the message's own server
    // and the dialog lists that organization's users, not the other's
    // namesakes by id.
    void readersComeFromTheirOwnServer()
    {
        signInToBoth();
        if (QTest::currentTestFailed())
            return;
        devserver::Organization& organization = first->server->organization();
        const qint64 reader = first->demo.colleagues().constFirst().id;
        const devserver::Channel* channel = organization.chat.channelByName(QStringLiteral("first-only"));
        QVERIFY(channel);
        devserver::ChatMessage& message = organization.chat.addStreamMessage(
            organization, first->demo.demoUserId(), channel->id, QStringLiteral("read"), QStringLiteral("Who read"));
        message.flags[reader].insert(QStringLiteral("read"));
        const qint64 messageId = message.id;
        const QString readerName = organization.userById(reader)->fullName;
        // The second server's user of that id is someone else.
        devserver::User* namesake = second->server->organization().userById(reader);
        if (namesake)
            namesake->fullName = QStringLiteral("Namesake Elsewhere");

        h->app()->selectOrganization(firstId);
        waitShown(*first, firstId);
        first->server->holds().holdNext(QStringLiteral("/messages/%1/read_receipts").arg(messageId));
        QObject dialog;
        MessageReadersModel* readers = h->app()->messageDialogs()->readers(&dialog);
        QVERIFY(readers);
        readers->load(double(messageId));
        QTRY_VERIFY_WITH_TIMEOUT(first->server->holds().heldCount() > 0, slow);
        h->app()->selectOrganization(secondId);
        waitShown(*second, secondId);
        first->server->holds().releaseAll();

        QTRY_COMPARE_WITH_TIMEOUT(readers->kind(), int(MessageReadersModel::Success), slow);
        QCOMPARE(readers->count(), 1);
        QCOMPARE(readers->data(readers->index(0), MessageReadersModel::FullNameRole).toString(), readerName);
        const QStringList faults = credentialFaults(*first->server) + credentialFaults(*second->server);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TstE2eOrganizations)
#include "tst_e2e_organizations.moc"
