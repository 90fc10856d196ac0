/*
 * Drives DraftsCubit through its use cases, repository and HTTP client against two in-process dev
 * servers, one per organization. init() stores credentials for both, selects the first, loads its
 * four drafts and clears its request log, so requests() shows just what the test itself caused.
 * select() switches by writing the shared preferences and AppConstants, and the cubit reacts at
 * once. Tests compare the cubit's state, the requests sent and the drafts the server holds.
 * AppConstants is global, so cleanup() has to put it back.
 */
#include "app/registrations/organization_writers.h"
#include "core/config/app_constants.h"
#include "core/config/organization_ref.h"
#include "core/errors/state_error.h"
#include "core/http_adapters/http_client.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_interceptors/logout_hook.h"
#include "core/logger/app_logger.h"
#include "data/drafts/datasources/drafts_remote_data_source_impl.h"
#include "data/drafts/repositories_impl/drafts_repository_impl.h"
#include "domain/drafts/entities/draft_requests.h"
#include "domain/drafts/usecases/create_drafts_use_case.h"
#include "domain/drafts/usecases/delete_draft_use_case.h"
#include "domain/drafts/usecases/edit_draft_use_case.h"
#include "domain/drafts/usecases/get_drafts_use_case.h"
#include "features/drafts/draft_list_model.h"
#include "features/drafts/drafts_cubit.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/dev_server_fixture.h"
#include "support/memory_preferences_store.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <vector>

namespace {

// One organization on its own devserver: the demo user, three colleagues
// and eight channels (channel 8 shares its id with the demo user).
struct DraftsServer {
    DraftsServer()
    {
        devserver::Organization& org = fixture.server->organization();
        demoId = fixture.demoUser->id;
        for (const char* name : {"ann", "bob", "cid"})
            users << org.addUser(QString::fromLatin1(name) + "@halvory.local", QString::fromLatin1(name), "pw").id;
        // The pointer is fetched again by id after the additions, so it does not depend on the
        // stored users staying in place while others are added.
        fixture.demoUser = org.userById(demoId);
        // The condition itself adds a channel, and the loop stops at the one whose id reaches
        // demoId; that one is appended after the loop. With demoId 8, channels 1 to 7 are listed
        // inside and 8 outside. The list holds running numbers, not returned ids, so it relies on
        // the server counting channel ids up from 1.
        while (org.chat.addChannel(QStringLiteral("channel %1").arg(channels.size() + 1)).id < demoId)
            channels << channels.size() + 1;
        channels << channels.size() + 1;
    }

    // Writes straight into the server's memory: no request is logged, and the cubit knows nothing
    // of the draft until its next load. The id comes from the server's own counter.
    void store(QString type, QList<qint64> to, QString topic, QString content)
    {
        devserver::ChannelState& state = fixture.server->organization().chat.channelState;
        devserver::Draft draft;
        draft.id = state.nextDraftId();
        draft.type = std::move(type);
        draft.to = std::move(to);
        draft.topic = std::move(topic);
        draft.content = std::move(content);
        state.drafts(demoId).append(draft);
    }

    // "METHOD path field=value" of every drafts request, in order.
    QStringList requests() const
    {
        QStringList out;
        for (const DevServer::LoggedRequest& request : fixture.server->requestLog()) {
            const QString path = QString::fromUtf8(request.path());
            if (!path.contains(QLatin1String("/drafts")))
                continue;
            // Cuts off what precedes "/drafts", so expected lines need no API prefix.
            QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + path.mid(path.indexOf("/drafts"));
            // The body is parsed as a form and fully decoded, so expected values can be written as
            // plain JSON. A request without a body adds no fields and reads "GET /drafts".
            const QUrlQuery form(QString::fromUtf8(request.body));
            for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded))
                line += QLatin1Char(' ') + key + QLatin1Char('=') + value;
            out << line;
        }
        return out;
    }

    DevServerFixture fixture;
    qint64 demoId = 0;
    QList<qint64> users;
    QList<qint64> channels;
};

// Has no id, as befits a draft the server has not stored yet.
DraftEntity draft(DraftType type, QList<qint64> to, QString topic, QString content)
{
    return DraftEntity{std::nullopt, type, std::move(to), std::move(topic), std::move(content)};
}

// The texts in state order, so a comparison checks the order as well as the contents.
QStringList contents(const DraftsCubit& cubit)
{
    QStringList out;
    for (const DraftEntity& d : cubit.state().drafts)
        out << d.content;
    return out;
}

} // namespace

class TestDraftsCubit : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that a server keeps its address while the vector grows; the references
    // from server() depend on that.
    std::vector<std::unique_ptr<DraftsServer>> m_servers;
    // Shared with the HTTP client, so the base URL written by select() reaches it without building
    // a new client.
    std::shared_ptr<MemoryPreferencesStore> m_preferences;
    std::shared_ptr<HttpClient> m_http;
    std::unique_ptr<DraftsCubit> m_cubit;

    DraftsServer& server(int i = 0) { return *m_servers[size_t(i)]; }
    DraftsCubit& cubit() { return *m_cubit; }

    // Makes server `index` the current organization, as a switch does.
    void select(int index)
    {
        // The URL goes to the preferences and to AppConstants, and both must name the same server.
        // Organization ids are the index plus one: server 0 is organization 1, server 1 is
        // organization 2.
        const QString url = server(index).fixture.url();
        m_preferences->setString(QStringLiteral("baseUrl"), url);
        AppConstants::setBaseUrl(url);
        AppConstants::setSelectedOrganizationId(index + 1);
    }

    // Gives the first draft with this text, or -1. A matching draft must already have its server
    // id, because the optional is dereferenced unchecked.
    qint64 idOf(const QString& content) const
    {
        for (const DraftEntity& d : m_cubit->state().drafts) {
            if (d.content == content)
                return *d.id;
        }
        return -1;
    }


    // The demo user's drafts as the server holds them.
    QStringList serverContents(int index = 0)
    {
        QStringList out;
        // Read from memory and not over HTTP, so the request log that tests compare stays
        // untouched.
        for (const devserver::Draft& d : server(index).fixture.server->organization().chat.channelState.drafts(server(index).demoId))
            out << d.content;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        auto secure = std::make_shared<MemorySecureStore>();
        m_preferences = std::make_shared<MemoryPreferencesStore>();
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_unique<DraftsServer>();
            // Each token is stored as "email:apiKey" under a key built from its server's URL. Both
            // are there from the start, so a test can switch without signing in.
            secure->values.insert(SecureTokenStorage::buildKey(QStringLiteral("auth_token"), s->fixture.url()),
                                  s->fixture.demoUser->email + QLatin1Char(':') + s->fixture.demoUser->apiKey);
            m_servers.push_back(std::move(s));
        }
        m_http = HttpClientFactory(std::make_shared<AppLogger>(), std::make_shared<LogoutHook>())
                     .buildShared(m_preferences, std::make_shared<SecureTokenStorage>(secure));
        // Has to come before the load below, which asks whichever organization is current.
        select(0);
        auto repository = std::make_shared<DraftsRepositoryImpl>(std::make_shared<DraftsRemoteDataSourceImpl>(m_http));
        m_cubit = std::make_unique<DraftsCubit>(
            std::make_shared<CreateDraftsUseCase>(repository), std::make_shared<GetDraftsUseCase>(repository),
            std::make_shared<DeleteDraftUseCase>(repository), std::make_shared<EditDraftUseCase>(repository));
        DraftsServer& s = server();
        s.store("stream", {s.channels[0]}, "alpha", "c1 alpha");
        s.store("stream", {s.channels[0]}, "beta", "c1 beta");
        // Stored as [bob, ann] on purpose of the order: tests ask for ann and bob and must still
        // find it.
        s.store("private", {s.users[1], s.users[0]}, "", "to ann and bob");
        s.store("private", {s.demoId}, "", "to myself");
        server(1).store("stream", {server(1).channels[0]}, "other", "second server");
        runTask(cubit().getDrafts());
        // Removes the GET of the load above; otherwise it would head every list that requests()
        // returns.
        s.fixture.server->clearRequestLog();
    }

    // The cubit and the client go before the servers they talk to. AppConstants is reset last,
    // when no cubit is left to react to it as to a switch.
    void cleanup()
    {
        m_cubit.reset();
        m_http.reset();
        m_servers.clear();
        AppConstants::setBaseUrl(QString());
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }

    // The same four drafts seen three ways: the state, the rows of the list model and count().
    void loadKeepsTheServersOrder()
    {
        QCOMPARE(contents(cubit()), (QStringList{"c1 alpha", "c1 beta", "to ann and bob", "to myself"}));
        QCOMPARE(cubit().draftList()->rowCount(), 4);
        QCOMPARE(cubit().count(), 4);
    }

    // A new draft is refused when a loaded one belongs to the same conversation: the same channel
    // with exactly the same topic, or the same set of people. Indexes {1, 0, 1} mean bob, ann,
    // bob, which is the set {ann, bob} of the stored draft, while adding cid makes another
    // conversation.
    void save_data()
    {
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QList<int>>("to");  // stream: channel index; private: user indexes
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("created");
        QTest::newRow("a topic with a draft") << false << QList<int>{0} << "alpha" << false;
        QTest::newRow("a topic without one") << false << QList<int>{0} << "gamma" << true;
        QTest::newRow("topic case counts") << false << QList<int>{0} << "Alpha" << true;
        QTest::newRow("{ann, bob} refused by [bob, ann]") << true << QList<int>{0, 1} << "" << false;
        QTest::newRow("repeated ids are one set") << true << QList<int>{1, 0, 1} << "" << false;
        QTest::newRow("{ann, bob, cid} not refused by [bob, ann]") << true << QList<int>{0, 1, 2} << "" << true;
    }
    void save()
    {
        QFETCH(bool, isPrivate);
        QFETCH(QList<int>, to);
        QFETCH(QString, topic);
        QFETCH(bool, created);
        DraftsServer& s = server();
        QList<qint64> ids;
        for (int i : to)
            ids << (isPrivate ? s.users[i] : s.channels[i]);
        const DraftEntity fresh = draft(isPrivate ? DraftType::private_ : DraftType::stream, ids, topic, "new text");
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{fresh}}));
        // A refusal happens before anything is sent: the log stays empty and the list is as
        // loaded.
        if (!created) {
            QCOMPARE(s.requests(), QStringList());
            QVERIFY(!contents(cubit()).contains("new text"));
            QCOMPARE(contents(cubit()).first(), QStringLiteral("c1 alpha"));
            return;
        }
        QStringList idTexts;
        for (qint64 id : ids)
            idTexts << QString::number(id);
        // The body is compared as text, so the order of the JSON fields counts. For channel 1 and
        // topic "gamma" the line reads POST /drafts
        // drafts=[{"type":"stream","to":[1],"topic":"gamma","content":"new text"}].
        const QString json = QStringLiteral(R"([{"type":"%1","to":[%2],"topic":"%3","content":"new text"}])")
                                 .arg(isPrivate ? "private" : "stream", idTexts.join(','), topic);
        QCOMPARE(s.requests(), (QStringList{"POST /drafts drafts=" + json, "GET /drafts"}));
        QCOMPARE(contents(cubit()).last(), QStringLiteral("new text"));
        // The saved draft was built without an id; the one seen here came with the list read again
        // after the POST.
        QVERIFY(cubit().state().drafts.last().id);
    }

    // Lookups work on the loaded list alone, which the empty request log at the end confirms. A
    // channel without a topic gives its first draft, and a topic must match exactly.
    void lookups()
    {
        DraftsServer& s = server();
        auto content = [](const std::optional<DraftEntity>& d) { return d ? d->content : QStringLiteral("none"); };
        QCOMPARE(content(cubit().getDraftForChat(s.channels[0])), QStringLiteral("c1 alpha"));
        QCOMPARE(content(cubit().getDraftForChat(s.channels[0], QStringLiteral("beta"))), QStringLiteral("c1 beta"));
        QCOMPARE(content(cubit().getDraftForChat(s.channels[0], QStringLiteral("gamma"))), QStringLiteral("none"));
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, QList<qint64>{s.users[0], s.users[1]})),
                 QStringLiteral("to ann and bob"));
        // User ids win over the channel.
        QCOMPARE(content(cubit().getDraftForChat(s.channels[0], std::nullopt, QList<qint64>{s.users[2]})),
                 QStringLiteral("none"));
        // With neither a channel nor people there is nothing to look for, and the answer is no
        // draft rather than the first one.
        QCOMPARE(content(cubit().getDraftForChat()), QStringLiteral("none"));
        // A channel and a person share an id here: the direct draft to user 8
        // is not channel 8's.
        QCOMPARE(s.channels.last(), s.demoId);
        QCOMPARE(content(cubit().getDraftForChat(s.demoId)), QStringLiteral("none"));
        QCOMPARE(content(cubit().getDraftForChat(s.demoId, QString())), QStringLiteral("none"));
        QCOMPARE(s.requests(), QStringList());
    }

    // The channel's draft of a shared id took the person's place: a direct
    // draft to that person was refused as already stored, and its text lost.
    void aChannelDraftDoesNotStopThePersonsOfTheSameId()
    {
        DraftsServer& s = server();
        QCOMPARE(s.channels.last(), s.demoId);
        // Removes the direct draft to id 8. With it in place, saving another to the same person
        // would rightly be refused, and the test would say nothing about the channel's draft.
        s.fixture.server->organization().chat.channelState.drafts(s.demoId).removeIf(
            [](const devserver::Draft& d) { return d.content == QLatin1String("to myself"); });
        s.store("stream", {s.demoId}, "news", "the channel's");
        runTask(cubit().getDrafts());
        s.fixture.server->clearRequestLog();
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::private_, {s.demoId}, "", "mine")}}));
        QCOMPARE(s.requests().size(), 2);  // created, then the list read again
        auto content = [](const std::optional<DraftEntity>& d) { return d ? d->content : QStringLiteral("none"); };
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, QList<qint64>{s.demoId})),
                 QStringLiteral("mine"));
        QCOMPARE(content(cubit().getDraftForChat(s.demoId)), QStringLiteral("the channel's"));
    }

    // Direct drafts are one conversation with or without the own id among
    // their recipients: found either way, and not created twice.
    void directDraftsMatchWithOrWithoutTheOwnId()
    {
        DraftsServer& s = server();
        // Stored for the demo user and cid, while the draft to ann and bob lacks the own id, so
        // both forms are in the list.
        s.store("private", {s.demoId, s.users[2]}, "", "stored with the own id");
        runTask(cubit().getDrafts());
        s.fixture.server->clearRequestLog();
        const qint64 own = s.demoId;
        // From here on the cubit can leave the own id out when it compares people. The id is
        // captured by value because the cubit keeps the lambda beyond this function, until
        // cleanup().
        cubit().setOwnUserId([own] { return std::optional<qint64>(own); });
        auto content = [](const std::optional<DraftEntity>& d) { return d ? d->content : QStringLiteral("none"); };
        using Ids = QList<qint64>;
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, Ids{s.users[2]})),
                 QStringLiteral("stored with the own id"));
        // The own id is dropped from the question this time: {8, ann, bob} becomes {ann, bob},
        // which is the stored set.
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, Ids{s.demoId, s.users[0], s.users[1]})),
                 QStringLiteral("to ann and bob"));
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, Ids{s.demoId})), QStringLiteral("to myself"));
        // A part of a group is another conversation: ann alone must not find the draft to ann and
        // bob.
        QCOMPARE(content(cubit().getDraftForChat(std::nullopt, std::nullopt, Ids{s.users[0]})), QStringLiteral("none"));
        // cid alone equals the stored {demo user, cid} once the own id is left out, so the save is
        // refused and nothing is sent.
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::private_, {s.users[2]}, "", "again")}}));
        QCOMPARE(s.requests(), QStringList());
    }

    // A conversation left after its organization stopped being current
    // saves to that organization's server, checked against that server's
    // own list; the current one never sees it.
    void draftOfALeftOrganizationGoesToItsServer()
    {
        // Gives the cubit its means of writing to an organization that is not the current one.
        cubit().setWritersFor(draftWritersFor(m_http));
        // Must be taken before select(1), since current() describes the organization selected at
        // the time of the call.
        const OrganizationRef first = OrganizationRef::current();
        const qint64 channel = server(0).channels[0];
        select(1);
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::stream, {channel}, "gamma", "left behind")}},
                                  first));
        QVERIFY(serverContents(0).contains(QStringLiteral("left behind")));
        QVERIFY(!serverContents(1).contains(QStringLiteral("left behind")));
        // Topic "alpha" has a draft on the first server but not on the second, so the refusal
        // shows that the first server's list was consulted.
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::stream, {channel}, "alpha", "not twice")}},
                                  first));
        QVERIFY(!serverContents(0).contains(QStringLiteral("not twice")));
        // Index 1 is "c1 beta", the second draft stored by init(). Its id is read from the server
        // because the cubit dropped that list at the switch.
        const qint64 betaId = server(0).fixture.server->organization().chat.channelState.drafts(server(0).demoId)[1].id;
        DraftEntity beta = draft(DraftType::stream, {channel}, "beta", "c1 beta");
        beta.id = betaId;
        // The draft is passed along with its id, as the cubit can no longer find it in its own
        // list.
        runTask(cubit().editDraft(betaId, QStringLiteral("beta, edited away"), first, beta));
        QVERIFY(serverContents(0).contains(QStringLiteral("beta, edited away")));
        QVERIFY(!serverContents(1).contains(QStringLiteral("beta, edited away")));
    }

    // Three outcomes of an edit: unchanged text sends nothing, empty text deletes the draft, and
    // other text is patched and followed by a reload. Three spaces are not empty and are stored as
    // they are. The expected PATCH names channel 1, the first one created.
    void edit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("requests");  // %1: the draft id
        QTest::addColumn<QString>("stored");       // "": deleted
        QTest::newRow("same text sends nothing") << "c1 beta" << QStringList{} << "c1 beta";
        QTest::newRow("empty text deletes") << "" << QStringList{"DELETE /drafts/%1"} << "";
        QTest::newRow("spaces are sent")
            << "   " << QStringList{R"(PATCH /drafts/%1 draft={"type":"stream","to":[1],"topic":"beta","content":"   "})",
                                    "GET /drafts"}
            << "   ";
    }
    void edit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, requests);
        QFETCH(QString, stored);
        const qint64 id = idOf("c1 beta");
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        runTask(cubit().editDraft(id, text));
        for (QString& line : requests)
            line = line.arg(id);
        QCOMPARE(server().requests(), requests);
        // Whatever path the edit took, no draft may remain marked as pending afterwards.
        QCOMPARE(cubit().state().pendingDraftId, std::optional<qint64>());
        if (stored.isEmpty())
            QCOMPARE(idOf("c1 beta"), -1);
        else
            QVERIFY(contents(cubit()).contains(stored));
        // Ties the two together: the state changes exactly when something was sent, so an edit
        // without effect does not disturb views.
        QCOMPARE(changes.isEmpty(), requests.isEmpty());
    }

    // A deletion sends a single DELETE and no GET. The row is taken out of the model locally, as
    // one removal and without a reset.
    void deletionRemovesWithoutReloading()
    {
        const qint64 id = idOf("c1 alpha");
        QAbstractItemModelTester tester(cubit().draftList());
        QSignalSpy removed(cubit().draftList(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(cubit().draftList(), &QAbstractItemModel::modelReset);
        QList<std::optional<qint64>> pending;
        // Declared after pending and so destroyed before it. The connection ends with this object,
        // and its lambda cannot write to a list that is gone.
        QObject scope;
        connect(&cubit(), &CubitBase::stateChanged, &scope, [&] { pending << cubit().state().pendingDraftId; });
        runTask(cubit().deleteDraft(id));
        QCOMPARE(server().requests(), QStringList{QStringLiteral("DELETE /drafts/%1").arg(id)});
        QCOMPARE(contents(cubit()), (QStringList{"c1 beta", "to ann and bob", "to myself"}));
        // Three state changes are expected: two with the mark on this draft and a last one that
        // clears it.
        QCOMPARE(pending, (QList<std::optional<qint64>>{id, id, std::nullopt}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(reset.size(), 0);
    }

    // One answer of 500 is set up for this draft's path. The draft stays in the list under its id,
    // and the mark goes although the deletion failed; a mark left behind would show the draft as
    // busy for good.
    void failedDeletionKeepsTheDraftAndClearsTheMark()
    {
        const qint64 id = idOf("c1 alpha");
        server().fixture.server->failNext(QStringLiteral("/drafts/%1").arg(id), 1, 500);
        runTask(cubit().deleteDraft(id));
        QCOMPARE(idOf("c1 alpha"), id);
        QCOMPARE(cubit().state().pendingDraftId, std::optional<qint64>());
    }

    // 400 is a refusal and not an outage, so the old text stays in the list and the new one is not
    // kept for another try.
    void failedEditClearsTheMark()
    {
        const qint64 id = idOf("c1 alpha");
        server().fixture.server->failNext(QStringLiteral("/drafts/%1").arg(id), 1, 400);
        runTask(cubit().editDraft(id, QStringLiteral("changed")));
        QCOMPARE(contents(cubit()).first(), QStringLiteral("c1 alpha"));
        QCOMPARE(cubit().state().pendingDraftId, std::optional<qint64>());
    }

    void aLoadEndingMidEditKeepsTheMark()
    {
        const qint64 id = idOf("c1 alpha");
        devserver::RequestHold& holds = server().fixture.server->holds();
        // The hold and the spy are both set before the edit starts, so the request cannot slip
        // past them.
        holds.holdNext(QStringLiteral("/drafts/%1").arg(id));
        QSignalSpy held(&holds, &devserver::RequestHold::requestHeld);
        QCoro::Task<void> editing = cubit().editDraft(id, QStringLiteral("edited"));
        QVERIFY(held.wait());
        server().store("private", {server().users[2]}, "", "made elsewhere");
        // A complete load runs while the PATCH is still held. It brings in the new draft but must
        // leave the mark, because the edit has not ended.
        runTask(cubit().getDrafts());
        QVERIFY(contents(cubit()).contains("made elsewhere"));
        QCOMPARE(cubit().state().pendingDraftId, std::optional<qint64>(id));
        // The same id, given as a double.
        QCOMPARE(cubit().pendingDraftIdOrNone(), double(id));
        holds.releaseAll();
        // Awaited to its end, so that the checks below see the state after the edit and not one in
        // between.
        runTask(std::move(editing));
        QCOMPARE(contents(cubit()).first(), QStringLiteral("edited"));
        QCOMPARE(cubit().state().pendingDraftId, std::optional<qint64>());
    }

    // A save or edit that meets an outage is kept and sent again until the
    // server takes it; a refusal is not. "landed": the server did take the
    // first request, only its answer was lost, so nothing is sent twice.
    void untakenTextsAreSentAgain_data()
    {
        // The fault is "cut" for a dropped connection, "429" for rate limiting, or else a status
        // to answer with. kept tells whether the text is held for another try: the two 400 rows
        // are the refusals.
        QTest::addColumn<bool>("isEdit");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("landed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("save, 500") << false << "500" << false << true;
        QTest::newRow("save, cut off") << false << "cut" << false << true;
        QTest::newRow("save, 429") << false << "429" << false << true;
        QTest::newRow("save, answer lost") << false << "500" << true << true;
        QTest::newRow("save refused, 400") << false << "400" << false << false;
        QTest::newRow("edit, 503") << true << "503" << false << true;
        QTest::newRow("edit, cut off") << true << "cut" << false << true;
        QTest::newRow("edit, answer lost") << true << "500" << true << true;
        QTest::newRow("edit refused, 400") << true << "400" << false << false;
    }
    void untakenTextsAreSentAgain()
    {
        QFETCH(bool, isEdit);
        QFETCH(QString, fault);
        QFETCH(bool, landed);
        QFETCH(bool, kept);
        // Short pauses let the retries happen within the test. The 200 ms wait further down relies
        // on them, so raise both together.
        cubit().setRetryDelays(20, 100);
        DraftsServer& s = server();
        const qint64 id = idOf("c1 beta");
        // An edit goes to the draft's own path, a save to the collection; the fault must be set on
        // the one that will be used.
        const QString path = isEdit ? QStringLiteral("/drafts/%1").arg(id) : QStringLiteral("/drafts");
        if (fault == "cut")
            s.fixture.server->dropNext(path, 2);  // Qt sends once more on a cut connection
        else if (fault == "429")
            s.fixture.server->rateLimitNext(path, 2, 0.01);  // the client's own resend meets the second
        else
            s.fixture.server->failNext(path, 1, fault.toInt());
        if (isEdit)
            runTask(cubit().editDraft(id, QStringLiteral("new text")));
        else
            runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::stream, {s.channels[0]}, "gamma", "new text")}}));
        const auto lookup = [&] {
            const auto found = cubit().getDraftForChat(s.channels[0], isEdit ? QStringLiteral("beta") : QStringLiteral("gamma"));
            return found ? found->content : QString();
        };
        // A kept text sits in unsaved, and the lookup already gives it although the server does
        // not have it. After a refusal the lookup falls back to what is stored: "c1 beta" for the
        // edit, nothing for the save.
        QCOMPARE(cubit().state().unsaved.size(), kept ? 1 : 0);
        QCOMPARE(lookup(), kept ? QStringLiteral("new text") : (isEdit ? QStringLiteral("c1 beta") : QString()));
        if (!kept) {
            QTest::qWait(200);  // longer than every retry pause: nothing may be sent
            QVERIFY(!serverContents().contains("new text"));
            return;
        }
        // The fault kept the request from being carried out, so its effect is written to the
        // server by hand. The next try then meets a server that already holds the text and must
        // not add it again.
        if (landed) {
            auto& stored = s.fixture.server->organization().chat.channelState.drafts(s.demoId);
            if (isEdit)
                std::find_if(stored.begin(), stored.end(), [&](const devserver::Draft& d) { return d.id == id; })->content = "new text";
            else
                s.store("stream", {s.channels[0]}, "gamma", "new text");
        }
        QTRY_VERIFY(cubit().state().unsaved.isEmpty());
        // Waited for separately, since the list may be read again only after unsaved has become
        // empty.
        QTRY_VERIFY(contents(cubit()).contains("new text"));
        QCOMPARE(serverContents().count("new text"), 1);
        // init() stored four drafts. An edit changes one of them and a save adds a fifth; a text
        // sent twice would make six.
        QCOMPARE(serverContents().size(), isEdit ? 4 : 5);
        QCOMPARE(lookup(), QStringLiteral("new text"));
    }

    // A kept text belongs to the organization it was written in. While another one is current it
    // is neither shown nor sent, and it goes out after the switch back.
    void untakenTextsWaitForTheirOrganization()
    {
        cubit().setRetryDelays(20, 100);
        DraftsServer& s = server();
        s.fixture.server->failNext(QStringLiteral("/drafts"), 1, 500);
        runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::stream, {s.channels[0]}, "gamma", "kept")}}));
        QCOMPARE(cubit().state().unsaved.size(), 1);
        select(1);
        QCOMPARE(cubit().state().unsaved.size(), 0);
        QCOMPARE(cubit().getDraftForChat(s.channels[0], QStringLiteral("gamma")), std::optional<DraftEntity>());
        // Longer than the retry pauses set above, so a retry that ignored the switch would have
        // reached one of the two servers by now.
        QTest::qWait(200);
        QVERIFY(!serverContents(0).contains("kept"));
        QVERIFY(!serverContents(1).contains("kept"));
        // Selecting the organization again is enough to resume sending; the test asks for no load
        // and no save.
        select(0);
        QTRY_VERIFY(serverContents(0).contains("kept"));
        QTRY_VERIFY(cubit().state().unsaved.isEmpty());
        QVERIFY(!serverContents(1).contains("kept"));
    }

    void aNewerTextReplacesTheUntakenOne()
    {
        // A minute between tries, so no retry comes in while the test looks at the kept text.
        cubit().setRetryDelays(60000, 60000);
        DraftsServer& s = server();
        s.fixture.server->failNext(QStringLiteral("/drafts"), 1, 500);
        const auto save = [&](const QString& text) {
            runTask(cubit().saveDraft(CreateDraftsRequestEntity{{draft(DraftType::stream, {s.channels[0]}, "gamma", text)}}));
        };
        save("first");
        save("second");
        // Both texts are for the same channel and topic, so the second takes the first one's place
        // instead of queueing behind it.
        QCOMPARE(cubit().state().unsaved.size(), 1);
        QCOMPARE(cubit().getDraftForChat(s.channels[0], QStringLiteral("gamma"))->content, QStringLiteral("second"));
        // The draft passed here has empty content: the kept text is found by its channel and
        // topic, not by what it says.
        cubit().forgetUnsaved(draft(DraftType::stream, {s.channels[0]}, "gamma", ""));
        QVERIFY(cubit().state().unsaved.isEmpty());
    }

    // Both calls fail before anything is sent: an id that is not in the loaded list, and a request
    // without a single draft.
    void unknownIdAndEmptyRequestThrow()
    {
        const QString unknown = thrownMessage([&] { runTask(cubit().editDraft(999999, QStringLiteral("x"))); });
        QVERIFY2(unknown.contains("No element"), qPrintable(unknown));
        const QString empty = thrownMessage([&] { runTask(cubit().saveDraft(CreateDraftsRequestEntity{})); });
        QVERIFY2(empty.contains("No element"), qPrintable(empty));
        QCOMPARE(server().requests(), QStringList());
    }

    // The list loaded while the splash held failed (a key refused before a
    // new sign-in, a server error): the first show asks again.
    void firstShowAsksAgainAfterAFailedPreparedLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused key") << 401;
        QTest::newRow("server error") << 500;
    }
    // A single failure is set up, so the load started by prepareDrafts() uses it up. firstDrafts()
    // must then ask a second time, which succeeds, and not settle for the failed result.
    void firstShowAsksAgainAfterAFailedPreparedLoad()
    {
        QFETCH(int, status);
        select(1);
        server(1).fixture.server->failNext(QStringLiteral("/drafts"), 1, status);
        cubit().prepareDrafts();
        runTask(cubit().firstDrafts());
        QCOMPARE(contents(cubit()), QStringList{"second server"});
    }

    void aSwitchDropsTheOldOrganizationsDrafts()
    {
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        select(1);
        // At once, before any reload.
        QCOMPARE(cubit().state().drafts, QList<DraftEntity>());
        // select() writes several settings, yet the switch must arrive as one state change.
        QCOMPARE(changes.size(), 1);
        // server() is still the first organization here, so these are its old ids. The drafts
        // behind them must not be found any more.
        QCOMPARE(cubit().getDraftForChat(server().channels[0]), std::optional<DraftEntity>());
        QCOMPARE(cubit().getDraftForChat(std::nullopt, std::nullopt, QList<qint64>{server().users[0], server().users[1]}),
                 std::optional<DraftEntity>());
        // An old id is unknown now: it never reaches the other server.
        const QString thrown = thrownMessage([&] { runTask(cubit().editDraft(1, QStringLiteral("x"))); });
        QVERIFY(thrown.contains("No element"));
        runTask(cubit().getDrafts());
        QCOMPARE(contents(cubit()), QStringList{"second server"});
    }

    // Forces answers to arrive in the wrong order: the first organization's load is held, the
    // second's completes, and then the first is released. The late answer must be discarded, or it
    // would overwrite the new organization's list.
    void aLoadOvertakenByASwitchIsDropped()
    {
        devserver::RequestHold& holds = server(0).fixture.server->holds();
        holds.holdNext(QStringLiteral("/drafts"));
        QSignalSpy held(&holds, &devserver::RequestHold::requestHeld);
        // Started before the switch, so this load belongs to the first organization although it
        // ends under the second.
        QCoro::Task<void> old = cubit().getDrafts();
        QVERIFY(held.wait());
        select(1);
        runTask(cubit().getDrafts());
        holds.releaseAll();
        runTask(std::move(old));
        QCOMPARE(contents(cubit()), QStringList{"second server"});
    }

    // Like the load above, but with a deletion: its late answer must neither take a row from the
    // new list nor touch the mark.
    void aDeletionOvertakenByASwitchLeavesTheNewList()
    {
        const qint64 id = idOf("c1 alpha");
        devserver::RequestHold& holds = server(0).fixture.server->holds();
        holds.holdNext(QStringLiteral("/drafts/%1").arg(id));
        QSignalSpy held(&holds, &devserver::RequestHold::requestHeld);
        QCoro::Task<void> deleting = cubit().deleteDraft(id);
        QVERIFY(held.wait());
        select(1);
        runTask(cubit().getDrafts());
        // Created after the new list has loaded, so it counts just what the late answer causes,
        // which has to be nothing.
        QSignalSpy changes(&cubit(), &CubitBase::stateChanged);
        holds.releaseAll();
        runTask(std::move(deleting));
        QCOMPARE(contents(cubit()), QStringList{"second server"});
        QCOMPARE(changes.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDraftsCubit)
#include "tst_drafts_cubit.moc"
