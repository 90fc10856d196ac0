/*
 * Tests the preferences store that keeps its values in an ini file: values outlast the object that
 * wrote them, text that does not parse reads as absent, and a file that cannot be written is
 * reported. Values are read back through a second store on the same path, so they have to come
 * from the file and not from memory. Each test works in its own temporary folder.
 */
#include "core/config/settings_preferences_store.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPreferencesStore : public QObject {
    Q_OBJECT

private slots:
    void valuesSurviveANewInstance()
    {
        QTemporaryDir dir;
        // The folder "nested" does not exist yet, so the store has to create it for the first
        // write to succeed.
        const QString path = dir.filePath("nested/preferences.ini");
        {
            // The inner scope destroys this store before the file is opened again.
            SettingsPreferencesStore store(path);
            QVERIFY(store.setString("baseUrl", "https://chat.example.com"));
            QVERIFY(store.setInt("selectedOrganizationId", 42));
            QVERIFY(store.setBool("isWebAuth", true));
            QVERIFY(store.setString("locale", "ru"));
            QVERIFY(store.remove("locale"));
        }
        SettingsPreferencesStore reopened(path);
        QCOMPARE(reopened.getString("baseUrl"), std::optional<QString>("https://chat.example.com"));
        QCOMPARE(reopened.getInt("selectedOrganizationId"), std::optional<qint64>(42));
        QCOMPARE(reopened.getBool("isWebAuth"), std::optional<bool>(true));
        QVERIFY(!reopened.contains("locale"));
        // A removed key gives no value at all, which a caller can tell from an empty string.
        QCOMPARE(reopened.getString("locale"), std::nullopt);
    }

    void unparsableNumbersAndFlagsReadAsAbsent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInt");
        QTest::addColumn<bool>("isBool");
        QTest::newRow("word") << "seven" << false << false;
        QTest::newRow("empty") << "" << false << false;
        // A fraction is refused, not cut down to 1.
        QTest::newRow("fraction") << "1.5" << false << false;
        // Blanks around a whole number are accepted.
        QTest::newRow("padded int") << " 12 " << true << false;
        QTest::newRow("bool") << "true" << false << true;
        // Flags are matched by case: "true" is read, "True" is not.
        QTest::newRow("capital bool") << "True" << false << false;
    }

    void unparsableNumbersAndFlagsReadAsAbsent()
    {
        QFETCH(QString, text);
        QFETCH(bool, isInt);
        QFETCH(bool, isBool);
        QTemporaryDir dir;
        SettingsPreferencesStore store(dir.filePath("p.ini"));
        // The value goes in as text, so the typed getters have to parse it; a text valid for one
        // type stays absent for the other.
        store.setString("value", text);
        SettingsPreferencesStore reopened(dir.filePath("p.ini"));
        QCOMPARE(reopened.getInt("value").has_value(), isInt);
        QCOMPARE(reopened.getBool("value").has_value(), isBool);
    }

    void unwritableFileReportsFailure()
    {
        // A regular file where the folder should be: no one, root included, can write there.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsPreferencesStore store(dir.filePath("blocker/p.ini"));
        // Failure is told by the return value, so a caller has to check it.
        QVERIFY(!store.setString("a", "b"));
        QVERIFY(!store.remove("a"));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferences_store.moc"
