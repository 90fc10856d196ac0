#include "i18n/locale_settings.h"
#include "support/task_helpers.h"

#include <QtTest>

// Dates and numbers formatted by Qt itself (QLocale(), Qt.locale() in QML)
// follow the interface language, whatever the platform's locale is.
class TstLocaleFollowsLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        LocaleSettings::instance().resetToDefaults();
        // A platform of a third language.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void cleanupTestCase() { LocaleSettings::instance().resetToDefaults(); }

    void followsTheLanguageSet_data()
    {
        QTest::addColumn<AppLocale>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("month");
        QTest::newRow("ru") << AppLocale::ru << QStringLiteral("ru_RU") << QStringLiteral("1\u00a0234,5")
                            << QStringLiteral("март");
        QTest::newRow("en") << AppLocale::en << QStringLiteral("en_US") << QStringLiteral("1,234.5")
                            << QStringLiteral("March");
    }
    void followsTheLanguageSet()
    {
        QFETCH(AppLocale, language);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, month);
        // From the other language first, so the switch is what sets it.
        runTask(LocaleSettings::instance().setLocale(language == AppLocale::ru ? AppLocale::en : AppLocale::ru));
        runTask(LocaleSettings::instance().setLocale(language));
        QCOMPARE(QLocale().name(), name);
        QCOMPARE(QLocale().toString(1234.5), number);
        QCOMPARE(QLocale().standaloneMonthName(3), month);
    }

    // The device language, when followed, sets it too.
    void followsTheDeviceLanguage()
    {
        LocaleSettings::instance().setDeviceLocaleSource([] { return QLocale(QLocale::Russian, QLocale::Russia); });
        runTask(LocaleSettings::instance().useDeviceLocale());
        QCOMPARE(QLocale().language(), QLocale::Russian);
    }
};

QTEST_GUILESS_MAIN(TstLocaleFollowsLanguage)
#include "tst_locale_follows_language.moc"
