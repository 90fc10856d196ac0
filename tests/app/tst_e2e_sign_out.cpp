#include "app/e2e_harness.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/profile/profile_cubit.h"
#include "i18n/locale_settings.h"
#include "services/notifications/fake_notification_server.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HalvoryPlugin)

using namespace e2e;

namespace {

constexpr int slow = 30000;  // sign-in, queue registration and first loads on a loaded machine

// Every text shown in the window, from labels, fields and buttons alike.
void shownTexts(QQuickItem* item, QStringList& texts)
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return;
    for (const char* property : {"text", "placeholderText"}) {
        const QVariant value = item->property(property);
        if (value.isValid() && !value.toString().isEmpty())
            texts << value.toString();
    }
    for (QQuickItem* child : item->childItems())
        shownTexts(child, texts);
}

} // namespace

// Signing out of an organization, as a person does it from the profile:
// asked once, then the sign-in page shows nothing of the account (its name
// and role, its badge, folders and search field), its notifications are
// withdrawn, and one clicked afterwards opens nothing, not even after the
// next sign-in.
class TstE2eSignOut : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Harness> h;

    QStringList windowTexts() const
    {
        QStringList texts;
        // Dialogs and popups live in the window's overlay, under the content item too.
        shownTexts(h->window()->contentItem(), texts);
        return texts;
    }

    void signOutFromTheProfile()
    {
        // A click can land while the panel still slides in on a loaded
        // machine, where the entry is not yet: then the panel is asked again.
        for (int attempt = 0; attempt < 3 && !h->findShown(QStringLiteral("confirmLogoutText")); ++attempt) {
            // The profile area opens the panel, or closes it when it is open.
            if (!h->findShown(QStringLiteral("entryLogout")))
                h->click(QStringLiteral("profileArea"));
            h->click(QStringLiteral("entryLogout"));
            QTest::qWaitFor([this] { return h->findShown(QStringLiteral("confirmLogoutText")) != nullptr; }, 10000);
        }
        QVERIFY(h->findShown(QStringLiteral("confirmLogoutText")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: run under scripts/test (dbus-run-session)");
        prepareScreenTests();
    }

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
        profile.reset();
    }

    void signOutLeavesNothingOfTheAccount()
    {
        FakeNotificationServer notifications;
        QVERIFY(notifications.start());
        DemoServer server;
        h = std::make_unique<Harness>(*profile);
        h->signInToDemo(server);
        const qint64 organizationId = h->organizationId(server.realmName());
        QTRY_VERIFY_WITH_TIMEOUT(!h->app()->ownFullName().isEmpty(), slow);
        const QString name = h->app()->ownFullName();
        const QString role = h->app()->ownRoleLabel();
        QTRY_VERIFY_WITH_TIMEOUT(h->unreadBadge(organizationId) > 0, slow);
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("folderItem_0")), slow);
        QVERIFY(windowTexts().contains(name));

        server.colleagueWritesToDemoUser(QStringLiteral("Are you still there?"));
        QTRY_COMPARE_WITH_TIMEOUT(notifications.notifies.size(), 1, slow);
        const uint shown = notifications.notifies.constFirst().id;

        // Asked first; "Cancel" keeps everything as it was.
        signOutFromTheProfile();
        h->shoot(QStringLiteral("e2e_sign_out_confirm"));
        const QString question = h->text(QStringLiteral("confirmLogoutText"));
        QVERIFY2(question.contains(server.realmName()) && question.contains(server.url()), qPrintable(question));
        h->click(QStringLiteral("confirmLogoutCancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->findShown(QStringLiteral("confirmLogoutText")), slow);
        QTest::qWait(300);
        QVERIFY(h->app()->isAuthorized());

        signOutFromTheProfile();
        h->click(QStringLiteral("confirmLogoutOk"));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("emailField")), slow);
        h->shoot(QStringLiteral("e2e_sign_out_sign_in_page"));

        const QStringList texts = windowTexts();
        for (const QString& left : {name, role}) {
            QVERIFY2(!texts.contains(left), qPrintable(left + QStringLiteral(" still shows: ") + texts.join(" | ")));
        }
        QCOMPARE(h->unreadBadge(organizationId), 0);
        QVERIFY(!h->findShown(QStringLiteral("folderItem_0")));
        QVERIFY(!h->findShown(QStringLiteral("appBarSearch")));
        QVERIFY(!h->findShown(QStringLiteral("profileArea")));
        // Nothing of it waits in the holders either, for the next sign-in to show.
        const MessengerState& messenger = h->app()->messengerCubit()->state();
        QVERIFY(messenger.chats.isEmpty() && messenger.folders.isEmpty() && messenger.messages.isEmpty());
        QVERIFY(!h->app()->messengerCubit()->state().selectedChat);
        QVERIFY(h->container.get<DraftsCubit>()->state().drafts.isEmpty());
        QVERIFY(!h->container.get<ProfileCubit>()->hasUser());
        QVERIFY(h->app()->ownFullName().isEmpty());

        // Its notification is withdrawn, and one clicked anyway opens nothing.
        QTRY_VERIFY_WITH_TIMEOUT(notifications.closes.contains(shown), slow);
        notifications.invokeAction(shown, QStringLiteral("default"));
        QTest::qWait(300);
        h->signIn(QString::fromLatin1(demoEmail), QString::fromLatin1(demoPassword));
        QTRY_VERIFY_WITH_TIMEOUT(h->findShown(QStringLiteral("messengerPage")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!h->app()->messengerCubit()->state().chats.isEmpty(), slow);
        QTest::qWait(500);
        QVERIFY(!h->app()->messengerCubit()->state().selectedChat);
        // Signed in again, the account's chats and name come back.
        QTRY_COMPARE_WITH_TIMEOUT(h->app()->ownFullName(), name, slow);
    }
};

QTEST_MAIN(TstE2eSignOut)
#include "tst_e2e_sign_out.moc"
