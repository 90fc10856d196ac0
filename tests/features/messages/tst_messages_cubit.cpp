/*
 * Runs MessagesCubit through its real use cases, repository and data sources against a chat server
 * held in the same process, so a test can look at both ends of a request. Before each test, init
 * builds a new server, a cubit on top of it and one message that already has a reaction and a
 * star. The failure table names an operation as text: perform turns the name into a call, and
 * pathOf turns it into the endpoint where a failure is queued. The remaining tests call the cubit
 * directly and then read the server's store or its last query.
 */
#include "../../data/messages/chat_server_fixture.h"

#include "core/errors/http_exception.h"
#include "core/utils/debug_inspection.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "features/messages/messages_cubit.h"
#include "support/debug_hook_recorder.h"
#include "support/task_helpers.h"

#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

class TestMessagesCubit : public QObject {
    Q_OBJECT

private:
    // Owns the server and the client that the cubit's data sources use, so it has to outlive
    // m_cubit.
    std::unique_ptr<ChatServerFixture> m_chat;
    std::unique_ptr<MessagesCubit> m_cubit;
    // Id of the message that init stores. perform and pathOf both read it, so neither is
    // meaningful before init has run.
    qint64 m_id = 0;

    devserver::ChatStore& store() { return m_chat->organization().chat; }

    // One call of the operation named in the table.
    QCoro::Task<void> perform(const QString& op)
    {
        // The arguments fit the message from init: "octopus" is already on it and can be removed,
        // while "tada" is not and can be added. An unknown name throws, so a misspelled table row
        // cannot pass by doing nothing.
        if (op == QLatin1String("getMessageById"))
            co_await m_cubit->getMessageById(m_id);
        else if (op == QLatin1String("getMessagesListByIds"))
            co_await m_cubit->getMessagesListByIds({m_id});
        else if (op == QLatin1String("addEmojiReaction"))
            co_await m_cubit->addEmojiReaction(m_id, QStringLiteral("tada"));
        else if (op == QLatin1String("removeEmojiReaction"))
            co_await m_cubit->removeEmojiReaction(m_id, QStringLiteral("octopus"));
        else if (op == QLatin1String("addStarredFlag"))
            co_await m_cubit->addStarredFlag(m_id);
        else if (op == QLatin1String("removeStarredFlag"))
            co_await m_cubit->removeStarredFlag(m_id);
        else if (op == QLatin1String("deleteMessage"))
            co_await m_cubit->deleteMessage(m_id);
        else
            throw AppError(QStringLiteral("unknown operation ") + op);
    }

    // Has to agree with the request that perform sends for the same name. If the two drifted
    // apart, the queued 400 would wait on a path nobody asks for and the call would succeed.
    QString pathOf(const QString& op) const
    {
        if (op == QLatin1String("getMessagesListByIds"))
            return QStringLiteral("/messages");
        // Matching on a part of the name covers the add and remove variants together. With m_id 7,
        // both reaction operations give "/messages/7/reactions".
        if (op.contains(QLatin1String("Emoji")))
            return QStringLiteral("/messages/%1/reactions").arg(m_id);
        if (op.contains(QLatin1String("Starred")))
            return QStringLiteral("/messages/flags");
        // getMessageById and deleteMessage both end up here, as they address the message itself.
        return QStringLiteral("/messages/%1").arg(m_id);
    }

    // Lets the expected queries below be written with plain brackets and commas instead of percent
    // codes.
    static QString decoded(const QByteArray& query) { return QUrl::fromPercentEncoding(query); }

private Q_SLOTS:
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        // One repository serves all six use cases, and both data sources take the fixture's
        // client, so the requests go to this test's server.
        auto repository = std::make_shared<MessagesRepositoryImpl>(
            std::make_shared<MessagesDataSourceImpl>(m_chat->client),
            std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
        m_cubit = std::make_unique<MessagesCubit>(
            std::make_shared<GetMessagesUseCase>(repository), std::make_shared<AddEmojiReactionUseCase>(repository),
            std::make_shared<RemoveEmojiReactionUseCase>(repository),
            std::make_shared<UpdateMessagesFlagsUseCase>(repository), std::make_shared<DeleteMessageUseCase>(repository),
            std::make_shared<GetMessageByIdUseCase>(repository));
        // The reference points into the store, so the edits below change the stored message
        // itself. Only the id is kept once init returns.
        devserver::ChatMessage& message = store().addStreamMessage(m_chat->organization(), m_chat->demoId,
                                                                   m_chat->generalId, QStringLiteral("t"),
                                                                   QStringLiteral("**bold** text"));
        // The reaction and the star belong to the demo user, the account the client acts for, so
        // the remove operations find something of their own to take away.
        message.reactions.append({QStringLiteral("octopus"), QStringLiteral("1f419"), QStringLiteral("unicode_emoji"),
                                  m_chat->demoId});
        message.flags[m_chat->demoId].insert(QStringLiteral("starred"));
        m_id = message.id;
    }
    void cleanup()
    {
        // Reverse order of init: the cubit goes while the client and server beneath it still
        // exist.
        m_cubit.reset();
        m_chat.reset();
    }

    // What the caller sees and what reaches the debug hook, per operation
    // and outcome; the holder's state never changes.
    void failureTable_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("passedOn");
        QTest::addColumn<bool>("hooked");
        // The two flags describe a failed call only. The loop below turns them off for the
        // "success" outcome.
        struct Row {
            const char* op;
            bool passedOn;
            bool hooked;
        };
        // Each operation shows a failure in at least one way. The removals and the star changes
        // only report it to the hook, the list fetch and the added reaction only throw to the
        // caller, and the single fetch and the deletion do both.
        const Row rows[] = {
            {"getMessageById", true, true},       {"getMessagesListByIds", true, false},
            {"addEmojiReaction", true, false},    {"removeEmojiReaction", false, true},
            {"addStarredFlag", false, true},      {"removeStarredFlag", false, true},
            {"deleteMessage", true, true},
        };
        for (const Row& row : rows) {
            // Seven operations with three outcomes give 21 rows.
            for (const char* outcome : {"success", "400", "unreachable"}) {
                // Going through QByteArray compares the text; comparing two const char pointers
                // would compare addresses.
                const bool ok = QByteArray(outcome) == "success";
                // For example, "removeStarredFlag 400" expects no exception and one report, while
                // "removeStarredFlag success" expects neither.
                QTest::addRow("%s %s", row.op, outcome) << QString::fromLatin1(row.op) << QString::fromLatin1(outcome)
                                                        << (!ok && row.passedOn) << (!ok && row.hooked);
            }
        }
    }
    void failureTable()
    {
        QFETCH(QString, op);
        QFETCH(QString, outcome);
        QFETCH(bool, passedOn);
        QFETCH(bool, hooked);
        if (outcome == QLatin1String("400")) {
            m_chat->server().failNext(pathOf(op), 1, 400,
                                      {{QStringLiteral("result"), QStringLiteral("error")},
                                       {QStringLiteral("msg"), QStringLiteral("Invalid message(s)")},
                                       {QStringLiteral("code"), QStringLiteral("BAD_REQUEST")}});
        } else if (outcome == QLatin1String("unreachable")) {
            m_chat->server().stop();
        }
        // The recorder and the spy exist before the call, so nothing it reports or emits is
        // missed.
        DebugHookRecorder hook;
        QSignalSpy changes(m_cubit.get(), &CubitBase::stateChanged);

        // Keeps a copy for the checks after the catch block. An exception of another type is not
        // caught here and fails the test.
        std::optional<HttpException> seen;
        try {
            runTask(perform(op));
        } catch (const HttpException& error) {
            seen = error;
        }
        QCOMPARE(seen.has_value(), passedOn);
        // The test for seen skips operations that keep the failure from the caller, as there is no
        // exception to inspect.
        if (seen && outcome == QLatin1String("400")) {
            QCOMPARE(seen->status(), 400);
            QVERIFY(seen->body().contains("Invalid message(s)"));
        }
        if (seen && outcome == QLatin1String("unreachable"))
            QCOMPARE(seen->type(), HttpException::Type::Connection);
        // The count is exact, so a failure reported twice fails as well.
        QCOMPARE(hook.reports().size(), hooked ? 1 : 0);
        if (hooked)
            QCOMPARE(hook.reports().first().first, QStringLiteral("MessagesCubit"));
        // Checked for successful calls too: a fetch hands its result to the caller and leaves the
        // cubit's message list empty.
        QCOMPARE(changes.size(), 0);
        QVERIFY(m_cubit->state().messages.isEmpty());
    }

    void successReachesTheServer()
    {
        runTask(m_cubit->addEmojiReaction(m_id, QStringLiteral("tada")));
        runTask(m_cubit->removeEmojiReaction(m_id, QStringLiteral("octopus")));
        // One reaction was added and the seeded one removed, so exactly "tada" is left.
        QCOMPARE(store().message(m_id)->reactions.size(), 1);
        QCOMPARE(store().message(m_id)->reactions.first().emojiName, QStringLiteral("tada"));
        // The star is removed first because init has already set it; adding it at this point would
        // change nothing in the store.
        runTask(m_cubit->removeStarredFlag(m_id));
        QVERIFY(!store().message(m_id)->flags.value(m_chat->demoId).contains(QStringLiteral("starred")));
        runTask(m_cubit->addStarredFlag(m_id));
        QCOMPARE(decoded(m_chat->lastQuery(QStringLiteral("/messages/flags"))),
                 QStringLiteral("messages=[%1]&op=add&flag=starred").arg(m_id));
        // Deletion comes last, since the steps above need the message. The store then has nothing
        // to return for its id.
        runTask(m_cubit->deleteMessage(m_id));
        QVERIFY(!store().message(m_id));
    }

    // Both fetches ask for the Markdown source, which edit, quote and copy put back.
    void fetchesAskForRawContent()
    {
        const qint64 other = store().addStreamMessage(m_chat->organization(), m_chat->annId, m_chat->generalId,
                                                      QStringLiteral("t"), QStringLiteral("*second*")).id;
        const MessageEntity one = runTask(m_cubit->getMessageById(m_id));
        QCOMPARE(one.content, QStringLiteral("**bold** text"));
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/messages/%1").arg(m_id)), QByteArray("apply_markdown=false"));

        // The ids are passed with the newer message first, yet the older one comes first in the
        // result: callers cannot rely on getting the order they asked for.
        const QList<MessageEntity> both = runTask(m_cubit->getMessagesListByIds({other, m_id}));
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.at(0).content, QStringLiteral("**bold** text"));
        QCOMPARE(both.at(1).content, QStringLiteral("*second*"));
        // The query itself does keep the caller's order of ids, with other before m_id.
        QCOMPARE(decoded(m_chat->lastQuery(QStringLiteral("/messages"))),
                 QStringLiteral("narrow=null&apply_markdown=false&client_gravatar=false&include_anchor=true"
                                "&message_ids=[%1,%2]")
                     .arg(other)
                     .arg(m_id));
    }

    // The conversation keeps a message whose deletion the server refused:
    // no deletion event comes, and the message is still there to fetch.
    void refusedDeleteLeavesTheMessage()
    {
        // Only one request is made to fail. The fetch at the end uses the same path and so gets a
        // normal answer.
        m_chat->server().failNext(pathOf(QStringLiteral("deleteMessage")), 1, 400,
                                  {{QStringLiteral("result"), QStringLiteral("error")},
                                   {QStringLiteral("msg"), QStringLiteral("You don't have permission to delete this message")},
                                   {QStringLiteral("code"), QStringLiteral("BAD_REQUEST")}});
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(m_cubit->deleteMessage(m_id)));
        QVERIFY(store().message(m_id));
        QCOMPARE(runTask(m_cubit->getMessageById(m_id)).id, m_id);
    }
};

// Runs without a GUI application. The class is declared in a .cpp file, so the moc output has to
// be included after it.
QTEST_GUILESS_MAIN(TestMessagesCubit)
#include "tst_messages_cubit.moc"
