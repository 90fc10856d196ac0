/*
 * Shows the same direct message under two interface languages and compares the body that reaches
 * the facility. The locale lives in a process-wide singleton, so it is reset after each row.
 */
#include "i18n/locale_settings.h"
#include "services/notifications/local_notifications_service.h"
#include "services/notifications/notification_fakes.h"
#include "support/task_helpers.h"

#include <QtTest>

// Lets the enum be stored in a test data column.
Q_DECLARE_METATYPE(AppLocale)

// A notification's body follows the interface language of the moment.
class TstNotificationLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { LocaleSettings::instance().resetToDefaults(); }

    void bodyInTheInterfaceLanguage_data()
    {
        QTest::addColumn<AppLocale>("locale");
        QTest::addColumn<QString>("body");
        QTest::newRow("English") << AppLocale::en << QStringLiteral("New message");
        QTest::newRow("Russian") << AppLocale::ru << QStringLiteral("Новое сообщение");
    }
    void bodyInTheInterfaceLanguage()
    {
        QFETCH(AppLocale, locale);
        QFETCH(QString, body);
        auto facility = std::make_shared<RecordingFacility>();
        auto service = std::make_shared<LocalNotificationsService>(
            facility, std::make_shared<FakeChats>(), std::make_shared<FakeOrganizations>(), std::make_shared<FakeWindow>());
        // The locale changes after the service is built, so a body text fixed in the constructor
        // would fail the Russian row.
        runTask(LocaleSettings::instance().setLocale(locale));
        runTask(service->showNotification(directMessage(42, 30, 9), 1));
        QCOMPARE(facility->shown.size(), 1);
        QCOMPARE(facility->shown.constFirst().body, body);
    }
};

QTEST_MAIN(TstNotificationLanguage)
#include "tst_notification_language.moc"
