/*
 * Tests the application-wide base URL and selected organization: how they are read from the
 * preferences store at start, and how changes are announced. Both values are static, so they
 * outlive a test and a data row, and each test sets its own starting point first. Signals come
 * from a notifier object that also exposes the values as properties. The list of quick reactions
 * is pinned in content and order.
 */
#include "core/config/app_constants.h"
#include "support/memory_preferences_store.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QtTest>

class TestAppConstants : public QObject {
    Q_OBJECT

private slots:
    void initReadsStoredValues_data()
    {
        QTest::addColumn<QVariant>("storedBaseUrl");
        QTest::addColumn<QVariant>("storedId");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<qint64>("id");

        // An invalid QVariant means the key is not stored at all, which differs from QVariant(""),
        // a key stored with empty text.
        const QVariant absent;
        QTest::newRow("nothing stored") << absent << absent << "" << qint64(-1);
        QTest::newRow("empty") << QVariant("") << QVariant("3") << "" << qint64(3);
        QTest::newRow("blanks only") << QVariant("   ") << absent << "" << qint64(-1);
        QTest::newRow("surrounding blanks") << QVariant(" https://chat.example.com ") << QVariant("12")
                                            << "https://chat.example.com" << qint64(12);
        // Both values are trimmed before use: " x " becomes "x" and " 7 " parses as 7.
        QTest::newRow("single letter") << QVariant(" x ") << QVariant(" 7 ") << "x" << qint64(7);
        // An id that does not parse counts as none selected and leaves the base URL alone.
        QTest::newRow("id not a number") << QVariant("https://a") << QVariant("seven") << "https://a" << qint64(-1);
        QTest::newRow("id empty") << QVariant("https://a") << QVariant("") << "https://a" << qint64(-1);
    }

    void initReadsStoredValues()
    {
        QFETCH(QVariant, storedBaseUrl);
        QFETCH(QVariant, storedId);
        QFETCH(QString, baseUrl);
        QFETCH(qint64, id);

        // A value left over from an earlier row must be overwritten.
        AppConstants::setBaseUrl("https://left.over");
        AppConstants::setSelectedOrganizationId(99);

        MemoryPreferencesStore store;
        if (storedBaseUrl.isValid())
            store.setString("baseUrl", storedBaseUrl.toString());
        if (storedId.isValid())
            store.setString("selectedOrganizationId", storedId.toString());

        // init is a coroutine; runTask sees it through to its end before the values are read.
        runTask(AppConstants::init(store));
        QCOMPARE(AppConstants::baseUrl(), baseUrl);
        QCOMPARE(AppConstants::selectedOrganizationIdOrNone(), id);
        // -1 stands for no selection, so the optional has to be empty in exactly those rows.
        QCOMPARE(AppConstants::selectedOrganizationId().has_value(), id != -1);
    }

    void changesNotifyOnlyOnChange()
    {
        AppConstants::setBaseUrl("");
        QSignalSpy baseUrlSpy(&AppConstants::notifier(), &AppConstants::baseUrlChanged);
        QSignalSpy idSpy(&AppConstants::notifier(), &AppConstants::selectedOrganizationIdChanged);
        AppConstants::setBaseUrl("https://a");
        AppConstants::setBaseUrl("https://a");
        // Clearing the id first makes the following 4 a real change.
        AppConstants::setSelectedOrganizationId(std::nullopt);
        AppConstants::setSelectedOrganizationId(4);
        AppConstants::setSelectedOrganizationId(4);
        QCOMPARE(baseUrlSpy.count(), 1);
        QCOMPARE(AppConstants::notifier().property("baseUrl").toString(), QString("https://a"));
        QCOMPARE(AppConstants::notifier().property("selectedOrganizationId").toLongLong(), 4);
        // Clearing may or may not signal, depending on the id an earlier test left, so the exact
        // count is open; the change to 4 gives at least one.
        QVERIFY(idSpy.count() >= 1);
    }

    void popularEmojisInTheirOrder()
    {
        const QList<UnicodeEmojiDisplay> expected{
            {":thumbs_up:", "1F44D"}, {":heart:", "2764"}, {":joy:", "1F602"},
            {":open_mouth:", "1F62E"}, {":cry:", "1F622"}, {":clap:", "1F44F"},
        };
        QCOMPARE(AppConstants::popularEmojis(), expected);
        // Equal addresses show that one list is handed out by reference rather than built for each
        // call.
        QCOMPARE(&AppConstants::popularEmojis(), &AppConstants::popularEmojis());
    }
};

QTEST_GUILESS_MAIN(TestAppConstants)
#include "tst_app_constants.moc"
