/*
 * Checks drafts at three levels: the DTO that reads and writes their JSON form, the matcher that
 * decides whether a draft belongs to a conversation, and the use cases run against the dev server.
 * The table-driven tests take their rows from the matching _data slot, which Qt Test runs first.
 * The last test takes one draft through create, load, edit and delete in that order, since the
 * later steps need the id that the server gave it. That test alone starts a ChatServerFixture; the
 * others work on plain values.
 */
#include "../messages/chat_server_fixture.h"
#include "core/errors/app_error.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "domain/drafts/entities/draft_entity_matcher.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "support/task_helpers.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// Leaves the id unset, as for a draft the server has not stored yet. The arguments are taken by
// value and moved on, so callers can pass literals and temporaries.
DraftEntity draft(DraftType type, QList<qint64> to, QString topic = {}, QString content = QStringLiteral("text"))
{
    return DraftEntity{std::nullopt, type, std::move(to), std::move(topic), std::move(content)};
}

} // namespace

// Makes the type known to QVariant, which carries the topic column of matchesChannel_data() from
// addColumn to QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestDrafts : public QObject {
    Q_OBJECT

private slots:
    void reader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");  // a part of the error text; empty: reads
        QTest::newRow("without id and timestamp") << QByteArray(R"({"type":"stream","to":[4],"topic":"t","content":"c"})")
                                                  << "";
        // The id has to stay 7, because reader() expects that number whenever the object has an
        // "id" key. The timestamp has a fraction, so the reader must take more than whole numbers
        // there.
        QTest::newRow("with both") << QByteArray(
            R"({"id":7,"type":"private","to":[1,2],"topic":"","content":"c","timestamp":1700000000.5})") << "";
        // An unknown type is refused with a list of the supported values, so the row looks for
        // that list and not for the bad value.
        QTest::newRow("type x") << QByteArray(R"({"type":"x","to":[4],"topic":"t","content":"c"})")
                                << "stream, private";
        QTest::newRow("content missing") << QByteArray(R"({"type":"stream","to":[4],"topic":"t"})") << "content";
    }
    void reader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // thrownMessage gives a null string when nothing was thrown, which is what the success
        // rows test with isNull() further down.
        const QString thrown = thrownMessage([&] { DraftDto::fromJson(object); });
        // Failure rows end here. The code below calls fromJson again without a guard, and the
        // exception would leave the test function.
        if (!error.isEmpty()) {
            QVERIFY2(thrown.contains(error), qPrintable(thrown));
            return;
        }
        QVERIFY2(thrown.isNull(), qPrintable(thrown));
        const DraftEntity entity = DraftDto::fromJson(object).toEntity();
        // Serves both success rows: without an "id" key the entity must hold nullopt and not a
        // default number.
        QCOMPARE(entity.id, object.contains("id") ? std::optional<qint64>(7) : std::nullopt);
        // Written back without id or timestamp, keys in wire order.
        const QString written = DraftDto::fromEntity(entity).toJson().toCompactString();
        QVERIFY(written.startsWith(R"({"type":)"));
        // In the second row the entity does hold an id, so this shows that writing drops it. The
        // search covers the whole text, so the topic and content of the rows must not contain
        // these words themselves.
        QVERIFY(!written.contains("id") && !written.contains("timestamp"));
    }

    // The channel asked for is 5 in all rows, fixed in matchesChannel(). A nullopt topic means any
    // topic, while an empty string is a topic of its own that matches just a draft whose topic is
    // empty too.
    void matchesChannel_data()
    {
        QTest::addColumn<QList<qint64>>("to");
        QTest::addColumn<QString>("draftTopic");
        QTest::addColumn<std::optional<QString>>("topic");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same channel, any topic") << QList<qint64>{5} << "t" << std::optional<QString>() << true;
        QTest::newRow("same topic") << QList<qint64>{5} << "t" << std::optional<QString>("t") << true;
        QTest::newRow("topic case differs") << QList<qint64>{5} << "t" << std::optional<QString>("T") << false;
        QTest::newRow("empty topic asked, draft has one") << QList<qint64>{5} << "t" << std::optional<QString>("")
                                                          << false;
        QTest::newRow("empty topic both") << QList<qint64>{5} << "" << std::optional<QString>("") << true;
        // The recipient list must be exactly the one channel id, so a repeated id does not match.
        // matchesUsers() differs here: it ignores duplicates.
        QTest::newRow("[5,5] is not channel 5") << QList<qint64>{5, 5} << "" << std::optional<QString>() << false;
        QTest::newRow("other channel") << QList<qint64>{6} << "" << std::optional<QString>() << false;
    }
    void matchesChannel()
    {
        QFETCH(QList<qint64>, to);
        QFETCH(QString, draftTopic);
        QFETCH(std::optional<QString>, topic);
        QFETCH(bool, matches);
        QCOMPARE(DraftEntityMatcher::matchesChannel(draft(DraftType::stream, to, draftTopic), 5, topic), matches);
    }

    // Recipients are compared as sets: order and repeats do not count, but both sides need the
    // same ids. The subset and superset rows together rule out a check that looks in one direction
    // only.
    void matchesUsers_data()
    {
        QTest::addColumn<QList<qint64>>("to");
        QTest::addColumn<QList<qint64>>("users");
        QTest::addColumn<bool>("matches");
        QTest::newRow("[3,4] vs [4,3]") << QList<qint64>{3, 4} << QList<qint64>{4, 3} << true;
        QTest::newRow("[5,5] vs [5]") << QList<qint64>{5, 5} << QList<qint64>{5} << true;
        QTest::newRow("subset") << QList<qint64>{3, 4} << QList<qint64>{3} << false;
        QTest::newRow("superset") << QList<qint64>{3} << QList<qint64>{3, 4} << false;
    }
    void matchesUsers()
    {
        QFETCH(QList<qint64>, to);
        QFETCH(QList<qint64>, users);
        QFETCH(bool, matches);
        QCOMPARE(DraftEntityMatcher::matchesUsers(draft(DraftType::private_, to), users), matches);
    }

    // Replacing the content must keep the id and the other fields, because the edit in
    // roundTripThroughTheServer() builds its new version this way.
    void copyKeepsIdTypeAndTopic()
    {
        DraftEntity original{7, DraftType::stream, {1}, "t", "old"};
        const DraftEntity copy = original.copyWith("new");
        QCOMPARE(copy, (DraftEntity{7, DraftType::stream, {1}, "t", "new"}));
        QCOMPARE(original.copyWith(std::nullopt, QList<qint64>{2}).to, QList<qint64>{2});
    }

    // The topic and content hold blanks, "&", "+", "=" and Cyrillic letters, which would break the
    // form body or change on the way if they were not encoded.
    void roundTripThroughTheServer()
    {
        ChatServerFixture chat;
        auto repository = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(chat.client));

        const DraftEntity streamDraft = draft(DraftType::stream, {chat.projectsId}, "тема 1", "C++ & co: a=b");
        runTask(CreateDraftsUseCase(repository)(CreateDraftsRequestEntity{{streamDraft}}));
        const auto created = chat.server().requestsTo("/drafts").last();
        // The 2 is projectsId written out, so this text holds only while the fixture's second
        // channel gets that id.
        const QString expected = QStringLiteral(R"([{"type":"stream","to":[2],"topic":"тема 1","content":"C++ & co: a=b"}])");
        // toPercentEncoding turns a blank into %20 and "+" into %2B, so a body that used "+" for
        // blanks would fail here.
        QCOMPARE(created.body, "drafts=" + QUrl::toPercentEncoding(expected));
        QCOMPARE(created.header("content-type"), QByteArray("application/x-www-form-urlencoded"));

        GetDraftsResponseEntity loaded = runTask(GetDraftsUseCase(repository)());
        QCOMPARE(loaded.drafts.size(), 1);
        const DraftEntity stored = loaded.drafts.first();
        // The server assigns the id. It is dereferenced below, so the test has to stop here if it
        // is absent.
        QVERIFY(stored.id.has_value());
        // The expected value borrows the stored id, so the comparison really checks the other four
        // fields.
        QCOMPARE(stored.copyWith(), (DraftEntity{stored.id, DraftType::stream, {chat.projectsId}, "тема 1",
                                                 "C++ & co: a=b"}));

        // An edit sends all four keys.
        runTask(EditDraftUseCase(repository)(EditDraftRequestEntity{*stored.id, stored.copyWith("changed")}));
        const auto edit = chat.server().requestsTo(QStringLiteral("/drafts/") + QString::number(*stored.id)).last();
        QCOMPARE(edit.method, QByteArray("PATCH"));
        // An edit sends one object under "draft", whereas creating sends an array under "drafts".
        QCOMPARE(edit.body, "draft=" + QUrl::toPercentEncoding(
                                           R"({"type":"stream","to":[2],"topic":"тема 1","content":"changed"})"));
        QCOMPARE(runTask(GetDraftsUseCase(repository)()).drafts.first().content, QStringLiteral("changed"));

        runTask(DeleteDraftUseCase(repository)(*stored.id));
        QVERIFY(runTask(GetDraftsUseCase(repository)()).drafts.isEmpty());
        // Deleting it again is a server error that reaches the caller.
        QVERIFY_THROWS_EXCEPTION(AppError, runTask(DeleteDraftUseCase(repository)(*stored.id)));
    }
};

// Creates a QCoreApplication, so the test has an event loop for its network calls but needs no
// display.
QTEST_GUILESS_MAIN(TestDrafts)
#include "tst_drafts.moc"
