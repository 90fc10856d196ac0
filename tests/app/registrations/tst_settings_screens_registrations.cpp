/*
 * Checks that the settings helpers are registered as shared objects and that the profile
 * preferences read the store given to the registrations. The test fills a container, checks kinds
 * before the first lookup, then writes a sound into the store and loads it back through the
 * helper.
 */
#include "app/registrations/injection.h"
#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/logs/logs_page.h"
#include "features/profile/profile_preferences.h"
#include "services/share/share_service.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QtTest>

class TestSettingsScreensRegistrations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One preference helper and one log page helper for the process, built
    // on first use; the preferences read the app's store.
    void kindsAndInstances()
    {
        DependencyContainer c;
        c.makeCurrent();
        auto preferences = std::make_shared<MemoryPreferencesStore>();
        runTask(AppConstants::init(*preferences));
        runTask(configureDependencies(c, preferences));
        using Kind = DependencyContainer::Kind;
        QCOMPARE(c.kindOf<ProfilePreferences>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<LogsPage>(), Kind::LazySingleton);
        QCOMPARE(c.kindOf<IShareService>(), Kind::LazySingleton);
        QVERIFY(!c.isBuilt<ProfilePreferences>());

        // Written straight into the store before the helper exists, so only a helper over this
        // same store can return the value.
        preferences->setString(QStringLiteral("notificationSound"), QStringLiteral("audio/whoop.wav"));
        const auto sound = c.get<ProfilePreferences>();
        QCOMPARE(c.get<ProfilePreferences>(), sound);
        // Looking the helper up does not load the sound; load() does.
        QVERIFY(!sound->isLoaded());
        sound->load();
        QCOMPARE(sound->selectedSound(), QStringLiteral("audio/whoop.wav"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsScreensRegistrations)
#include "tst_settings_screens_registrations.moc"
