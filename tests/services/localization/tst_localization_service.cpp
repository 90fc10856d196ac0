/*
 * Checks how the interface language is chosen, switched and stored: a stored choice beats the
 * device language, the device is followed when there is none, and an unsupported language ends in
 * English. Tests that use a LocalizationService call startWith() first, which puts a
 * MemoryPreferencesStore into a current DependencyContainer and sets the device language. Results
 * are then read from the LocaleSettings singleton, the store and, in one test, a
 * TranslationProvider. That singleton is shared by the whole process, so it is reset before each
 * test.
 */
#include "core/dependency_injection/dependency_container.h"
#include "i18n/app_locale_utils.h"
#include "i18n/locale_settings.h"
#include "i18n/translation_provider.h"
#include "i18n/translations.h"
#include "services/localization/localization_service.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// runTask hangs on a task that throws, so failures are caught inside a task.
QCoro::Task<QString> failureOf(QCoro::Task<void> task)
{
    // The exception is turned into text: an empty result means success, anything else failure.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        // An exception with an empty message must not look like success, so it becomes "error".
        co_return QString::fromUtf8(error.what()).isEmpty() ? QStringLiteral("error") : QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

class TstLocalizationService : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DependencyContainer> m_container;
    std::shared_ptr<MemoryPreferencesStore> m_store;

    // Prepares one start of the application. With nullopt the key is absent, which differs from a
    // stored empty string; a stored value counts as one write in the store.
    void startWith(std::optional<QString> stored, const QString& device)
    {
        m_store = std::make_shared<MemoryPreferencesStore>();
        if (stored)
            m_store->setString(QStringLiteral("locale"), *stored);
        m_container = std::make_unique<DependencyContainer>();
        m_container->makeCurrent();
        // The lambda holds its own shared pointer instead of this, so it stays valid whatever
        // happens to m_store.
        auto store = m_store;
        m_container->registerLazySingleton<PreferencesStore>([store](DependencyContainer&) { return store; });
        // The device name is captured by value because the source can be asked after this method
        // has returned.
        LocaleSettings::instance().setDeviceLocaleSource([device] { return QLocale(device); });
    }

private Q_SLOTS:
    // QtTest runs this before every test function and every data row, so no row sees the language
    // of the one before.
    void init() { LocaleSettings::instance().resetToDefaults(); }
    void cleanup() { m_container.reset(); }

    void startLanguage_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for nothing stored
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("followsDevice");
        QTest::newRow("device ru_RU") << "-" << "ru_RU" << "ru" << true;
        QTest::newRow("device ru") << "-" << "ru" << "ru" << true;
        // There is no German translation, so English is shown, yet the device is still being
        // followed.
        QTest::newRow("device de_DE") << "-" << "de_DE" << "en" << true;
        QTest::newRow("device fr_FR") << "-" << "fr_FR" << "en" << true;
        QTest::newRow("stored ru beats device en") << "ru" << "en_US" << "ru" << false;
        QTest::newRow("stored en beats device ru") << "en" << "ru_RU" << "en" << false;
        // An unsupported stored code is ignored rather than mapped to English: the device's ru
        // wins, and the device counts as followed.
        QTest::newRow("stored de is absent") << "de" << "ru_RU" << "ru" << true;
        QTest::newRow("stored empty is absent") << "" << "de_DE" << "en" << true;
    }

    void startLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        QFETCH(bool, followsDevice);
        startWith(stored == QLatin1String("-") ? std::nullopt : std::optional<QString>(stored), device);
        LocalizationService service;
        runTask(service.init());
        // Polls, because the locale may change a little after the task has finished.
        QTRY_COMPARE(languageCode(LocaleSettings::instance().currentLocale()), expected);
        QCOMPARE(LocaleSettings::instance().currentTranslations()->locale(), LocaleSettings::instance().currentLocale());
        QCOMPARE(LocaleSettings::instance().followsDeviceLocale(), followsDevice);
        // Start-up never writes the choice.
        QCOMPARE(m_store->writeCount(), stored == QLatin1String("-") ? 0 : 1);
    }

    void choiceIsStoredAndLastSwitchWins()
    {
        startWith(std::nullopt, QStringLiteral("en_US"));
        LocalizationService service;
        runTask(service.init());
        TranslationProvider provider;
        // Watching begins after init, so the start-up language is not counted as a change.
        QSignalSpy changed(&provider, &TranslationProvider::translationsChanged);

        // Each switch is finished before the next begins; the last one must win both on screen and
        // in the store.
        runTask(service.setLocale(AppLocale::ru));
        runTask(service.setLocale(AppLocale::en));
        runTask(service.setLocale(AppLocale::ru));
        QTRY_COMPARE(LocaleSettings::instance().currentLocale(), AppLocale::ru);
        QCOMPARE(m_store->getString(QStringLiteral("locale")), std::optional<QString>(QStringLiteral("ru")));
        QCOMPARE(provider.currentLanguageCode(), QStringLiteral("ru"));
        QCOMPARE(provider.tr().value(QStringLiteral("settings")).toMap().value(QStringLiteral("language")).toString(),
                 QStringLiteral("Язык"));
        // Russian picks the noun form by number: 5 takes "сообщений", where 1 would take
        // "сообщение" and 2 "сообщения".
        QCOMPARE(provider.plural(provider.tr().value(QStringLiteral("general")).toMap().value(QStringLiteral("messagesCount")), 5),
                 QStringLiteral("5 сообщений"));
        QVERIFY(changed.count() >= 1);
        QVERIFY(!LocaleSettings::instance().followsDeviceLocale());

        // A new start restores the stored choice.
        LocaleSettings::instance().resetToDefaults();
        // The reset cleared the language in memory while the container and its store stayed, so
        // this second service has to find ru in the stored value.
        LocalizationService next;
        runTask(next.init());
        QTRY_COMPARE(LocaleSettings::instance().currentLocale(), AppLocale::ru);
    }

    void failedWriteKeepsTheLanguage()
    {
        startWith(std::nullopt, QStringLiteral("en_US"));
        LocalizationService service;
        runTask(service.init());
        // Set after init, so that the write made by setLocale is the one that fails.
        m_store->failWritesAfter(0);
        QVERIFY(!runTask(failureOf(service.setLocale(AppLocale::ru))).isEmpty());
        // The language on screen must not run ahead of the store: after a failed write both are as
        // before.
        QCOMPARE(LocaleSettings::instance().currentLocale(), AppLocale::en);
        QCOMPARE(m_store->getString(QStringLiteral("locale")), std::nullopt);
    }

    void initOnceAndSetLocaleNeedsInit()
    {
        startWith(std::nullopt, QStringLiteral("en_US"));
        LocalizationService service;
        // A call before init must fail without spoiling the service, since the init on the next
        // line still has to succeed.
        QVERIFY(!runTask(failureOf(service.setLocale(AppLocale::ru))).isEmpty());
        runTask(service.init());
        QVERIFY(!runTask(failureOf(service.init())).isEmpty());
    }

    void deviceChangesFollowedOnlyWithoutChoice()
    {
        startWith(std::nullopt, QStringLiteral("en_US"));
        LocalizationService service;
        runTask(service.init());
        QTRY_VERIFY(LocaleSettings::instance().followsDeviceLocale());
        LocaleSettings::instance().onDeviceLocalesChanged({QLocale(QStringLiteral("ru_RU"))});
        QTRY_COMPARE(LocaleSettings::instance().currentLocale(), AppLocale::ru);
        // An empty list leads back to en, which is both the device language given to startWith()
        // and the fallback.
        LocaleSettings::instance().onDeviceLocalesChanged({});
        QTRY_COMPARE(LocaleSettings::instance().currentLocale(), AppLocale::en);

        // English is already showing, so the locale does not change; what changes is that the user
        // has now chosen it, and the device is no longer followed.
        runTask(service.setLocale(AppLocale::en));
        QTRY_VERIFY(!LocaleSettings::instance().followsDeviceLocale());
        LocaleSettings::instance().onDeviceLocalesChanged({QLocale(QStringLiteral("ru_RU"))});
        // A polling compare would pass at once because en is already current. The pause gives an
        // unwanted switch to ru time to appear.
        QTest::qWait(10);
        QCOMPARE(LocaleSettings::instance().currentLocale(), AppLocale::en);
    }

    void deviceLocaleMatching_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ru_RU") << "ru_RU" << "ru";
        // The language part decides, not the country: ru_UA gives ru, while uk_UA below falls back
        // to en.
        QTest::newRow("ru_UA") << "ru_UA" << "ru";
        QTest::newRow("en_GB") << "en_GB" << "en";
        QTest::newRow("uk_UA") << "uk_UA" << "en";
        QTest::newRow("C") << "C" << "en";
    }

    void deviceLocaleMatching()
    {
        QFETCH(QString, device);
        QFETCH(QString, expected);
        QCOMPARE(languageCode(AppLocaleUtils::instance().fromDeviceLocale(QLocale(device))), expected);
    }
};

// No GUI is needed, but a core application must exist for the event loop behind the tasks and the
// polling.
QTEST_GUILESS_MAIN(TstLocalizationService)
#include "tst_localization_service.moc"
