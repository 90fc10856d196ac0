#include "app/e2e_harness.h"
#include "navigation/holders/organization_list.h"
#include "core/config/theme/bundled_fonts.h"
#include "core/utils/debug_inspection.h"
#include "domain/users/entities/user_role.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "support/debug_hook_recorder.h"

#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

} // namespace

// The real start-up, root view and holders against devservers seeded with the
// demo organization: the newcomer's first run, sign-in failures, the splash
// paths of a returning user, two organizations and the --organization option.
class TstE2eAccounts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;

    // Ends the program; its event queues stop on the event loop, so let them.
    void stopProgram()
    {
        h.reset();
        QTest::qWait(300);
    }

    Harness& startProgram(const QString& organization = {})
    {
        stopProgram();
        h = std::make_unique<Harness>(*profile);
        h->start(organization);
        return *h;
    }

    // Signs in on the sign-in screen of `server` and waits for the shell with its organization.
    void signInTo(DemoServer& server, const QString& password = QString::fromLatin1(demoPassword))
    {
        // The sign-in screen of that server, as a page or in place of the shell's content.
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        h->signIn(QString::fromLatin1(demoEmail), password);
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("scaffoldDesktopAppBar"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
    }

    struct TwoOrganizations {
        DemoServer first;
        DemoServer second;
        qint64 firstId = -1;
        qint64 secondId = -1;
    };

    // Signed in to `first` from the start, then to `second`, added from the
    // bar's list and made current.
    void signInToBoth(TwoOrganizations& both)
    {
        auto& [first, second, firstId, secondId] = both;
        second.server->organization().realmName = QStringLiteral("Second Demo");
        startProgram(first.url());
        signInTo(first);
        firstId = h->organizationId(first.realmName());
        h->app()->addOrganization(second.url(), QJSValue());
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(second.realmName()) > 0, slow);
        secondId = h->organizationId(second.realmName());
        h->app()->selectOrganization(secondId);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), second.url(), slow);
        h->shoot("e2e_second_organization_sign_in");
        signInTo(second);
    }

    MessengerScreen* screen() const
    {
        QQuickItem* view = h->findShown(QStringLiteral("messengerView"));
        return view ? view->findChild<MessengerScreen*>(QStringLiteral("messengerScreen")) : nullptr;
    }

    // The open chat's title in the messenger holder; empty with none open.
    QString openChat() const
    {
        const std::optional<ChatEntity>& chat = h->app()->messengerCubit()->state().selectedChat;
        return chat ? chat->displayTitle : QString();
    }

    // Makes that organization the current one and waits for its first load.
    void show(qint64 organizationId)
    {
        h->app()->selectOrganization(organizationId);
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->organizationList()->selectedOrganizationId() == organizationId, slow);
        // Its own chats: the last organization's stay until the new one is
        // found signed in.
        QTRY_VERIFY_WITH_TIMEOUT(screen() && !screen()->isInitialLoading()
                                     && h->app()->messengerCubit()->chatListOrganizationId() == organizationId
                                     && !h->app()->messengerCubit()->state().chats.isEmpty(),
                                 slow);
    }

    // Opens the chat of that title once the organization's chats are in.
    void open(const QString& title)
    {
        MessengerCubit* holder = h->app()->messengerCubit();
        std::optional<ChatEntity> found;
        QTRY_VERIFY_WITH_TIMEOUT((found = findChat(holder->state().chats, title)).has_value(), slow);
        holder->selectChat(*found);
    }

    static std::optional<ChatEntity> findChat(const QList<ChatEntity>& chats, const QString& title)
    {
        for (const ChatEntity& chat : chats) {
            if (chat.displayTitle == title)
                return chat;
        }
        return std::nullopt;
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
        stopProgram();
        profile.reset();
    }

    void newcomerAddsTheServerSignsInAndSeesNewMessages()
    {
        DemoServer server;
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/paste-base-url"), slow);

        h->type("organizationLinkField", server.url());
        h->click("pasteBaseUrlAdd");
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        h->shoot("e2e_sign_in");

        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("scaffoldDesktopAppBar"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
        const qint64 id = h->organizationId(server.realmName());
        QTRY_VERIFY_WITH_TIMEOUT(h->unreadBadge(id) >= 0, slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("selectionBorder"), slow);

        // The profile area follows the signed-in user.
        const devserver::User* demoUser = server.server->organization().userById(server.demo.demoUserId());
        QVERIFY(demoUser);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("profileName"), demoUser->fullName, slow);
        QCOMPARE(h->text("profileRole"), userRoleHumanReadable(userRoleFromCode(demoUser->role), Translations()));
        QCOMPARE(h->app()->infoPanelCubit()->status(), InfoPanelStatus::closed);
        h->click("profileArea");
        QTRY_COMPARE(h->app()->infoPanelCubit()->status(), InfoPanelStatus::profileInfo);

        // Wait for the organization's event queue, then a colleague writes.
        QTRY_VERIFY_WITH_TIMEOUT(!server.server->requestsTo("/events").isEmpty(), slow);
        const int before = h->unreadBadge(id);
        server.colleagueWritesToDemoUser(QStringLiteral("Welcome aboard!"));
        QTRY_COMPARE_WITH_TIMEOUT(h->unreadBadge(id), before + 1, slow);
        h->shoot("e2e_shell");
    }

    void wrongPasswordShowsTheServersMessage()
    {
        DemoServer server;
        startProgram(server.url());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);

        h->signIn(QString::fromLatin1(demoEmail), QStringLiteral("not-the-password"));
        QTRY_COMPARE_WITH_TIMEOUT(h->text("errorBoxText"), QStringLiteral("Your username or password is incorrect"),
                                  slow);
        QCOMPARE(h->location(), QStringLiteral("/auth"));
        QVERIFY(!h->app()->isAuthorized());
        h->shoot("e2e_wrong_password");
        // Nothing was kept for the organization.
        QVERIFY(profile->secrets->values.isEmpty());
    }

    void returningUserStartsWhereTheCredentialsSay()
    {
        DemoServer server;
        // An organization but no credentials: the sign-in screen.
        startProgram(server.url());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);

        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), server.url(), slow);
        signInTo(server);

        // Stored credentials: the splash goes straight to the shell.
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/messenger"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown("scaffoldDesktopAppBar"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->organizationId(server.realmName()) > 0, slow);
        QVERIFY(h->app()->isAuthorized());
    }

    void messageOnTheOtherOrganizationRaisesOnlyItsBadge()
    {
        TwoOrganizations both;
        signInToBoth(both);
        if (QTest::currentTestFailed())
            return;
        auto& [first, second, firstId, secondId] = both;
        QTRY_VERIFY_WITH_TIMEOUT(h->unreadBadge(firstId) >= 0 && h->unreadBadge(secondId) >= 0, slow);
        // The bar marks the organization the user switched to.
        QTRY_VERIFY_WITH_TIMEOUT(h->app()->organizationList()->selectedOrganizationId() == secondId, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!first.server->requestsTo("/events").isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!second.server->requestsTo("/events").isEmpty(), slow);
        QTest::qWait(500);

        // Read while both items are shown: a table change rebuilds the bar's
        // rows, and an item being rebuilt reads as -1.
        int firstBefore = -1;
        int secondBefore = -1;
        QTRY_VERIFY_WITH_TIMEOUT((firstBefore = h->unreadBadge(firstId)) >= 0
                                     && (secondBefore = h->unreadBadge(secondId)) >= 0,
                                 slow);
        first.colleagueWritesToDemoUser(QStringLiteral("On the other server"));
        QTRY_COMPARE_WITH_TIMEOUT(h->unreadBadge(firstId), firstBefore + 1, slow);
        QTest::qWait(500);
        QTRY_VERIFY_WITH_TIMEOUT(h->unreadBadge(secondId) >= 0, slow);
        QCOMPARE(h->unreadBadge(secondId), secondBefore);
        h->shoot("e2e_two_organizations");
    }

    // Each organization keeps the chat that was open in it: coming back to
    // one opens its chat again, and an organization left with none open
    // comes back with none.
    void eachOrganizationKeepsItsOpenChat()
    {
        TwoOrganizations both;
        signInToBoth(both);
        if (QTest::currentTestFailed())
            return;
        auto& [first, second, firstId, secondId] = both;

        QCOMPARE(openChat(), QString());
        // Switched once the second organization's first load is in.
        show(secondId);
        show(firstId);
        open(QStringLiteral("general"));
        QCOMPARE(openChat(), QStringLiteral("general"));

        show(secondId);
        QCOMPARE(openChat(), QString());

        h->app()->selectOrganization(firstId);
        QTRY_COMPARE_WITH_TIMEOUT(openChat(), QStringLiteral("general"), slow);
        h->shoot("e2e_organization_keeps_its_chat");
    }

    // Back to the first organization while the second one's server still
    // answers the sign-in: each keeps its own credentials, so both come up
    // with their chats, however often the user goes back and forth.
    void switchingBackWhileTheOtherSignsIn()
    {
        TwoOrganizations both;
        signInToBoth(both);
        if (QTest::currentTestFailed())
            return;
        auto& [first, second, firstId, secondId] = both;

        show(firstId);
        QVERIFY(findChat(h->app()->messengerCubit()->state().chats, QStringLiteral("general")));
        for (int round = 0; round < 3; ++round) {
            h->app()->selectOrganization(secondId);
            h->app()->selectOrganization(firstId);
        }
        show(firstId);
        QVERIFY(findChat(h->app()->messengerCubit()->state().chats, QStringLiteral("general")));
        show(secondId);
        QVERIFY(findChat(h->app()->messengerCubit()->state().chats, QStringLiteral("general")));
        QCOMPARE(h->app()->organizationList()->selectedOrganizationId(), secondId);
    }

    void organizationOptionOnlyForANewcomer()
    {
        DemoServer first;
        DemoServer other;
        other.server->organization().realmName = QStringLiteral("Other Demo");
        startProgram(first.url());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), first.url(), slow);

        // Started again with another server: the stored one stays current, nothing is added.
        startProgram(other.url());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/auth"), slow);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("currentServerUrl"), first.url(), slow);
        QTest::qWait(300);
        QVERIFY(other.server->requestLog().isEmpty());
    }

    void badOrganizationOptionReachesTheHookAndShowsTheLinkScreen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("plain http elsewhere") << "http://chat.example.com";
        QTest::newRow("nothing listening") << "http://127.0.0.1:9";
    }

    void badOrganizationOptionReachesTheHookAndShowsTheLinkScreen()
    {
        QFETCH(QString, link);
        DebugHookRecorder hook;
        startProgram(link);
        QVERIFY(!hook.descriptions().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(h->location(), QStringLiteral("/paste-base-url"), slow);
        QVERIFY(profile->preferences->getString("baseUrl").value_or(QString()).isEmpty());
    }
};

QTEST_MAIN(TstE2eAccounts)
#include "tst_e2e_accounts.moc"
