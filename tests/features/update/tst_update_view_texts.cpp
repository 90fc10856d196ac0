/*
 * Checks what the version chooser displays without loading any QML. Hand-built UpdateState values
 * go through free functions that yield the latest marks, the empty-list text and the size line.
 * The marks are the strings that count as latest in a channel, and a build is marked when its
 * version or its short version is among them. The last test runs a real check and reads the
 * resulting rows from the two list models, where these rules meet.
 */
#include "features/update/update_view_texts.h"
#include "features/update/version_list_model.h"
#include "support/task_helpers.h"
#include "update_test_support.h"
#include "version_index_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

// Needed to carry these types in test data columns; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ReleaseChannel)
Q_DECLARE_METATYPE(UpdateState)

namespace {

// Only the dev side varies. Stable stays at 1.4.0 and 1.4, so a mix-up of the channels shows in
// the marks.
UpdateState withLatest(const QString& devVersion, const QString& devShort, const QString& actual)
{
    UpdateState state;
    state.actualVersion = actual;
    VersionConfigEntity index;
    index.latest.dev = {devVersion, devShort};
    index.latest.stable = {QStringLiteral("1.4.0"), QStringLiteral("1.4")};
    state.versionConfigEntity = index;
    return state;
}

QJsonObject entry(const QString& version, const QString& shortVersion)
{
    // The address is only data here, as no test in this program downloads a bundle. The insert
    // below replaces any short version that the fixture has set.
    QJsonObject e = versionEntry(version, QStringLiteral("https://updates.example/b.zip"));
    e.insert(QStringLiteral("short_version"), shortVersion);
    return e;
}

} // namespace

// The version chooser's pure parts: latest marks, the empty-list text, the
// size line, and the rows each channel shows.
class TstUpdateViewTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void latestMarks_data()
    {
        QTest::addColumn<UpdateState>("state");
        QTest::addColumn<ReleaseChannel>("channel");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("dev: version and short") << withLatest("1.5.0-dev.3", "1.5.0", "1.4.0") << ReleaseChannel::dev
                                                << QStringList{"1.5.0-dev.3", "1.5.0"};
        QTest::newRow("stable channel") << withLatest("1.5.0", "1.5.0", "") << ReleaseChannel::stable
                                        << QStringList{"1.4.0", "1.4"};
        // An empty mark would match every build without a short version, so it is left out of the
        // list.
        QTest::newRow("empty short left out") << withLatest("1.5.0", "", "") << ReleaseChannel::dev
                                              << QStringList{"1.5.0"};
        // The actual version stands in only when the index names no latest build for the channel;
        // in the first row 1.4.0 is given too and does not appear.
        QTest::newRow("empty latest: actual version") << withLatest("", "", "1.4.0") << ReleaseChannel::dev
                                                      << QStringList{"1.4.0"};
        QTest::newRow("empty latest, no actual") << withLatest("", "", "") << ReleaseChannel::dev << QStringList{};
        // The index is left unset here, unlike the rows above, where it is present but may name an
        // empty latest version.
        UpdateState noIndex;
        noIndex.actualVersion = QStringLiteral("1.3.0");
        QTest::newRow("no index: actual version") << noIndex << ReleaseChannel::stable << QStringList{"1.3.0"};
    }

    void latestMarks()
    {
        QFETCH(UpdateState, state);
        QFETCH(ReleaseChannel, channel);
        QFETCH(QStringList, marks);
        // The leading colons reach the free function; the test slot of the same name would hide it
        // otherwise.
        QCOMPARE(::latestMarks(state, channel), marks);
    }

    void markedByVersionOrShortVersion()
    {
        const QStringList marks{QStringLiteral("1.5.0-dev.3"), QStringLiteral("1.5.0")};
        QVERIFY(isMarkedLatest({QStringLiteral("1.5.0-dev.3"), QStringLiteral("1.5.0"), {}, {}}, marks));
        // 1.5.0-rc is not a mark itself, but its short version 1.5.0 is, and one match is enough.
        QVERIFY(isMarkedLatest({QStringLiteral("1.5.0-rc"), QStringLiteral("1.5.0"), {}, {}}, marks));
        QVERIFY(!isMarkedLatest({QStringLiteral("1.4.9"), QStringLiteral("1.4.9"), {}, {}}, marks));
        // An empty short version never matches an empty mark.
        QVERIFY(!isMarkedLatest({QStringLiteral("x"), QString(), {}, {}}, QStringList{}));
    }

    void emptyText_data()
    {
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("before any check") << false << QString() << "Nothing here yet";
        QTest::newRow("failed first check") << false << "Connection refused" << "Connection refused";
        // A known build in either channel outweighs the error: the index was read once, so the
        // empty channel really is empty.
        QTest::newRow("builds in the other channel") << true << "Connection refused" << "Nothing here yet";
    }

    void emptyText()
    {
        QFETCH(bool, builds);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        UpdateState state;
        // Without an error the optional stays unset, which is not the same as holding an empty
        // text.
        if (!error.isEmpty())
            state.errorMessage = error;
        if (builds) {
            VersionConfigEntity index;
            index.versions.dev.append({QStringLiteral("1.5.0"), QStringLiteral("1.5.0"), {}, {}});
            state.versionConfigEntity = index;
        }
        QCOMPARE(::emptyText(state, QStringLiteral("Nothing here yet")), shown);
    }

    void sizeLine_data()
    {
        QTest::addColumn<qint64>("downloaded");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("line");
        // U+202F is the narrow no-break space that is expected between number and unit.
        const QString nbsp = QString(QChar(0x202F));
        // Units are steps of 1000, and a zero fraction is dropped: 1500000 bytes give 1.5 MB and
        // 3000000 give 3 MB, not 3.0.
        QTest::newRow("known total") << qint64(1500000) << qint64(3000000)
                                     << QString("1.5" + nbsp + "MB / 3" + nbsp + "MB");
        // A total of 0 counts as unknown, as does the -1 in the next row, so the line falls back
        // to the text with the placeholder.
        QTest::newRow("no total") << qint64(2500) << qint64(0) << QString("2.5" + nbsp + "KB downloaded");
        QTest::newRow("nothing yet") << qint64(0) << qint64(-1) << QString("0 B downloaded");
    }

    void sizeLine()
    {
        QFETCH(qint64, downloaded);
        QFETCH(qint64, total);
        QFETCH(QString, line);
        QCOMPARE(::sizeLine(downloaded, total, QStringLiteral("{size} downloaded")), line);
    }

    // Two builds of the channel carry the mark; a build whose short version
    // equals its version shows none; the other channel keeps its own marks.
    void rowsOfEachChannel()
    {
        UpdateHarness harness;
        QJsonObject index = versionIndex();
        QJsonObject versions = index.value(QStringLiteral("versions")).toObject();
        // 1.5.0-rc shares the short version of 1.5.0 and is marked through it, while 1.4.9-dev
        // matches neither way.
        versions.insert(QStringLiteral("dev"), QJsonArray{entry("1.5.0", "1.5.0"), entry("1.5.0-rc", "1.5.0"),
                                                          entry("1.4.9-dev", "1.4.9")});
        index.insert(QStringLiteral("versions"), versions);
        harness.publish(index);
        // The testers are attached before the check, so they watch the models' signals while the
        // rows are filled in and report any inconsistent change.
        QAbstractItemModelTester devTester(harness.cubit->devBuilds());
        QAbstractItemModelTester stableTester(harness.cubit->stableBuilds());
        runTask(harness.cubit->checkUpdateNeed());

        VersionListModel* dev = harness.cubit->devBuilds();
        QCOMPARE(dev->rowCount(), 3);
        const auto at = [](VersionListModel* model, int row, int role) { return model->index(row).data(role); };
        QCOMPARE(at(dev, 0, VersionListModel::IsLatestRole).toBool(), true);
        // Version and short version are both 1.5.0 here, so the role is empty and the row does not
        // show the same text twice.
        QCOMPARE(at(dev, 0, VersionListModel::ShortVersionRole).toString(), QString());
        QCOMPARE(at(dev, 1, VersionListModel::IsLatestRole).toBool(), true);
        // This short version differs from the full 1.5.0-rc, so it is kept.
        QCOMPARE(at(dev, 1, VersionListModel::ShortVersionRole).toString(), QStringLiteral("1.5.0"));
        QCOMPARE(at(dev, 2, VersionListModel::IsLatestRole).toBool(), false);
        VersionListModel* stable = harness.cubit->stableBuilds();
        QCOMPARE(stable->rowCount(), 1);
        QCOMPARE(at(stable, 0, VersionListModel::VersionRole).toString(), QStringLiteral("1.4.0"));
        // Marked by the stable channel's own latest version; the dev marks play no part here.
        QCOMPARE(at(stable, 0, VersionListModel::IsLatestRole).toBool(), true);
    }
};

QTEST_MAIN(TstUpdateViewTexts)
#include "tst_update_view_texts.moc"
