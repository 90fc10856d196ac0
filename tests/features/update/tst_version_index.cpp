/*
 * Checks two steps an index file passes through: the reader, which turns JSON into an entity or
 * throws, and the comparison of a digest with the text of a checksum file. Reader rows start from
 * a complete index and apply an edit that changes one place, then expect either the entity or a
 * message naming the faulty field. Everything runs on values in memory, without a server or an
 * updater.
 */
#include "data/common/dto/version_config_dto.h"
#include "domain/common/usecases/index_checksum.h"
#include "support/task_helpers.h"
#include "version_index_fixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

using Edit = std::function<void(QJsonObject&)>;

// Applies an edit to the first stable entry.
Edit onEntry(std::function<void(QJsonObject&)> edit)
{
    // Each level taken out of the JSON is a copy, so the changed entry is put back from the inside
    // out: entry, array, versions, index. Skipping one step would leave the index as it was.
    return [edit](QJsonObject& index) {
        QJsonObject versions = index.value(QStringLiteral("versions")).toObject();
        QJsonArray stable = versions.value(QStringLiteral("stable")).toArray();
        QJsonObject entry = stable.at(0).toObject();
        edit(entry);
        stable.replace(0, entry);
        versions.insert(QStringLiteral("stable"), stable);
        index.insert(QStringLiteral("versions"), versions);
    };
}

// The digest of an arbitrary word, which is enough for comparing texts. toHex() writes lower-case
// digits, which the "upper case" row relies on.
const QString digest = QString::fromLatin1(QCryptographicHash::hash("index", QCryptographicHash::Sha256).toHex());

} // namespace

class TstVersionIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reader_data();
    void reader();
    void readerBytes_data();
    void readerBytes();
    void checksum_data();
    void checksum();
    void digestFollowsTheBytes();
};

void TstVersionIndex::reader_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("error");  // empty: reads
    QTest::addColumn<bool>("hasWin");
    QTest::addColumn<QString>("sha256");

    const Edit none = [](QJsonObject&) {};
    QTest::newRow("complete") << none << QString() << true << QString();
    // The Windows part is optional: a missing key and a null both read as no value.
    QTest::newRow("win absent") << onEntry([](QJsonObject& e) { e.remove(QStringLiteral("win")); }) << QString()
                                << false << QString();
    QTest::newRow("win null") << onEntry([](QJsonObject& e) { e.insert(QStringLiteral("win"), QJsonValue::Null); })
                              << QString() << false << QString();
    // Once the object is there it has to be complete. The message gives the full path, including
    // the position in the array.
    QTest::newRow("win without url")
        << onEntry([](QJsonObject& e) { e.insert(QStringLiteral("win"), QJsonObject{}); })
        << QStringLiteral("versions.stable[0].win.url") << false << QString();
    // A number is not converted to text; the wrong type is an error.
    QTest::newRow("version a number")
        << onEntry([](QJsonObject& e) { e.insert(QStringLiteral("version"), 1.4); })
        << QStringLiteral("versions.stable[0].version") << false << QString();
    // Unlike the Windows part, this one is required.
    QTest::newRow("linux missing") << onEntry([](QJsonObject& e) { e.remove(QStringLiteral("linux")); })
                                   << QStringLiteral("versions.stable[0].linux") << false << QString();
    // Extra keys are ignored at the top level and inside an entry. onEntry() returns a function,
    // which is called at once on the same index.
    QTest::newRow("unknown keys") << Edit([](QJsonObject& index) {
        index.insert(QStringLiteral("extra"), 1);
        onEntry([](QJsonObject& e) { e.insert(QStringLiteral("notes"), QStringLiteral("x")); })(index);
    }) << QString() << true << QString();
    // The short "ab12" is read as it stands, so the reader does not check the length of a digest.
    QTest::newRow("sha256 present") << onEntry([](QJsonObject& e) {
        e.insert(QStringLiteral("win"), QJsonObject{{QStringLiteral("url"), QStringLiteral("https://u/b.zip")},
                                                     {QStringLiteral("sha256"), QStringLiteral("ab12")}});
    }) << QString() << true << QStringLiteral("ab12");
    // The digest may be missing, but when the key is present it has to be a string.
    QTest::newRow("sha256 malformed") << onEntry([](QJsonObject& e) {
        e.insert(QStringLiteral("win"), QJsonObject{{QStringLiteral("url"), QStringLiteral("https://u/b.zip")},
                                                     {QStringLiteral("sha256"), 12}});
    }) << QStringLiteral("versions.stable[0].win.sha256") << false << QString();
    // The key lies three objects deep, so each of them is copied, changed and inserted again in
    // turn.
    QTest::newRow("min_short_stable missing") << Edit([](QJsonObject& index) {
        QJsonObject policy = index.value(QStringLiteral("policy")).toObject();
        QJsonObject update = policy.value(QStringLiteral("update")).toObject();
        QJsonObject min = update.value(QStringLiteral("min_version")).toObject();
        min.remove(QStringLiteral("min_short_stable"));
        update.insert(QStringLiteral("min_version"), min);
        policy.insert(QStringLiteral("update"), update);
        index.insert(QStringLiteral("policy"), policy);
    }) << QStringLiteral("min_short_stable") << false << QString();
}

void TstVersionIndex::reader()
{
    QFETCH(Edit, edit);
    QFETCH(QString, error);
    QFETCH(bool, hasWin);
    QFETCH(QString, sha256);

    QJsonObject index = versionIndex();
    edit(index);
    // A row with an error ends here. The message only has to contain the expected part, so its
    // other wording is free to change.
    if (!error.isEmpty()) {
        const QString message = thrownMessage([&] { VersionConfigDto::fromJson(index); });
        QVERIFY2(message.contains(error), qPrintable(message));
        return;
    }
    const VersionConfigEntity entity = VersionConfigDto::fromJson(index).toEntity();
    // fromJson() sees parsed values and not the received bytes, so it has no digest to fill in;
    // copyWith() adds it below.
    QCOMPARE(entity.indexSha256, QString());
    QCOMPARE(entity.latest.stable.shortVersion, QStringLiteral("1.4.0"));
    QCOMPARE(entity.policy.update.minVersion.minShortDev, QStringLiteral("1.1.0"));
    QCOMPARE(entity.versions.stable.size(), 1);
    const VersionEntryEntity& entry = entity.versions.stable.at(0);
    QCOMPARE(entry.win.has_value(), hasWin);
    QCOMPARE(entry.linuxPlatform.url, QStringLiteral("https://updates.example/b.zip"));
    // A missing digest and the empty text in the data column compare as equal here.
    if (hasWin)
        QCOMPARE(entry.win->sha256.value_or(QString()), sha256);
    QCOMPARE(entity.copyWith(digest).indexSha256, digest);
    // copyWith() replaces the digest and keeps the rest of the entity.
    QCOMPARE(entity.copyWith(digest).versions, entity.versions);
}

void TstVersionIndex::readerBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QJsonObject empty = versionIndex();
    empty.insert(QStringLiteral("versions"),
                 QJsonObject{{QStringLiteral("stable"), QJsonArray{}}, {QStringLiteral("dev"), QJsonArray{}}});
    // Channels without builds are valid; only their arrays have to be there.
    QTest::newRow("empty arrays") << indexBytes(empty) << QString();
    // Well-formed JSON, but the top level has to be an object.
    QTest::newRow("top-level array") << QByteArray("[1, 2]") << QStringLiteral("object");
    QByteArray bad = indexBytes(versionIndex());
    // The bytes ff and fe never occur in UTF-8. They are put in after serialising, since a
    // QJsonObject holds decoded text and could not carry them.
    bad.replace("1.4.0", "1.4\xff\xfe");
    QTest::newRow("bad UTF-8") << bad << QStringLiteral("not valid UTF-8");
    // Breaks off after the first key, so parsing itself fails.
    QTest::newRow("not JSON") << QByteArray("{\"spec\":") << QStringLiteral("JSON");
}

void TstVersionIndex::readerBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    if (error.isEmpty()) {
        const VersionConfigEntity entity = VersionConfigDto::fromBytes(bytes).toEntity();
        QVERIFY(entity.versions.stable.isEmpty());
        QVERIFY(entity.versions.dev.isEmpty());
        return;
    }
    const QString message = thrownMessage([&] { VersionConfigDto::fromBytes(bytes); });
    QVERIFY2(message.contains(error, Qt::CaseInsensitive), qPrintable(message));
}

void TstVersionIndex::checksum_data()
{
    QTest::addColumn<QString>("checksumText");
    QTest::addColumn<bool>("matches");

    // The layout sha256sum writes: the digits, two spaces, the file name and a line feed.
    QTest::newRow("digits, two spaces, name, LF") << digest + QStringLiteral("  halvory-index.json\n") << true;
    QTest::newRow("digits only") << digest << true;
    // The digits are compared case-sensitively, so the same digest in capitals is refused.
    QTest::newRow("upper case") << digest.toUpper() + QStringLiteral("  halvory-index.json\n") << false;
    // Empty text gives nothing to compare and has to count as a mismatch, not as a pass; the same
    // goes for blanks or a lone byte order mark.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral(" \t\r\n ") << false;
    // A leading byte order mark is skipped before the digits are read.
    QTest::newRow("BOM") << QChar(0xFEFF) + digest + QStringLiteral("  halvory-index.json\n") << true;
    QTest::newRow("BOM only") << QString(QChar(0xFEFF)) << false;
    QTest::newRow("CRLF") << digest + QStringLiteral("\r\n") << true;
    // A tab ends the digits just as a space or a line end does.
    QTest::newRow("tab before name") << digest + QStringLiteral("\thalvory-index.json") << true;
    // Changes the first digit to 1 if it is 0 and to 0 otherwise, so the result differs for any
    // digest and keeps its length. The copy is needed because replace() works in place and the
    // shared digest is const.
    QTest::newRow("another digest") << QString(digest).replace(0, 1, QLatin1Char(digest.at(0) == u'0' ? '1' : '0'))
                                    << false;
}

void TstVersionIndex::checksum()
{
    QFETCH(QString, checksumText);
    QFETCH(bool, matches);
    QCOMPARE(isIndexChecksumMatching(checksumText, digest), matches);
}

// The digest is of the bytes as received: the same JSON laid out again
// fails against the checksum of the first layout.
void TstVersionIndex::digestFollowsTheBytes()
{
    // Both layouts come from the same index, so they differ in white space and not in content.
    const QByteArray indented = indexBytes(versionIndex());
    const QByteArray compact = QJsonDocument(versionIndex()).toJson(QJsonDocument::Compact);
    const QString checksum = QString::fromLatin1(checksumFileFor(indented));
    const auto digestOf = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    QVERIFY(isIndexChecksumMatching(checksum, digestOf(indented)));
    // A caller therefore has to hash the received bytes; parsing and serialising them again first
    // would break the match.
    QVERIFY(!isIndexChecksumMatching(checksum, digestOf(compact)));
}

// Parsing and hashing need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TstVersionIndex)
#include "tst_version_index.moc"
