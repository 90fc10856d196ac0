/*
 * Runs the message use cases through the real repository, data sources and HTTP client against the
 * dev server, and checks both ends: the request as the server logged it, and the entity or server
 * state that comes out. Qt Test calls init() and cleanup() around each test function and each data
 * row, so messages, flags and logged requests do not carry over. Messages from other users are put
 * straight into the server's store, because the client is signed in as the demo user. Most tests
 * then read the result back through history().
 */
#include "chat_server_fixture.h"
#include "core/errors/http_exception.h"
#include "core/http_adapters/http_client.h"
#include "data/messages/datasources/messages_data_source_impl.h"
#include "data/messages/repositories_impl/messages_repository_impl.h"
#include "data/users/datasources/users_remote_data_source_impl.h"
#include "domain/messages/usecases/add_emoji_reaction_use_case.h"
#include "domain/messages/usecases/delete_message_use_case.h"
#include "domain/messages/usecases/get_message_by_id_use_case.h"
#include "domain/messages/usecases/get_message_readers_use_case.h"
#include "domain/messages/usecases/get_messages_use_case.h"
#include "domain/messages/usecases/remove_emoji_reaction_use_case.h"
#include "domain/messages/usecases/send_message_use_case.h"
#include "domain/messages/usecases/update_message_use_case.h"
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"
#include "domain/messages/usecases/update_messages_flags_use_case.h"
#include "support/task_helpers.h"

#include <QUrl>

namespace {

// The kind of operand decides its JSON form: a name is sent as "general", a number as 1 and a list
// of user ids as [8,9,10].
MessageNarrowEntity term(NarrowOperator op, NarrowOperand operand)
{
    return MessageNarrowEntity{op, std::move(operand)};
}

// Sets the fields that differ between the callers' requests and leaves markdown, gravatar and
// message ids at their defaults. An anchor or count of nullopt is left out of the query, but a
// nullopt narrow is sent as the word null.
MessagesRequestEntity request(std::optional<MessageAnchor> anchor, std::optional<QList<MessageNarrowEntity>> narrow,
                              std::optional<qint64> before, std::optional<qint64> after, bool includeAnchor = true)
{
    MessagesRequestEntity entity;
    entity.anchor = anchor;
    entity.narrow = std::move(narrow);
    entity.numBefore = before;
    entity.numAfter = after;
    entity.includeAnchor = includeAnchor;
    return entity;
}

// The query with each value percent-decoded, for readable snapshots.
QString decodedQuery(const QByteArray& raw)
{
    // Splits at "&" and "=" before decoding, so an encoded %26 or %3D inside a value is not taken
    // for a separator. fromPercentEncoding leaves "+" as it is, so a blank sent as "+" would show
    // up as a difference.
    QStringList parts;
    for (const QByteArray& pair : raw.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        parts << QString::fromUtf8(pair.left(equals)) + QLatin1Char('=')
                     + QUrl::fromPercentEncoding(pair.mid(equals + 1));
    }
    return parts.join(QLatin1Char('&'));
}

} // namespace

// Lets a complete request be stored as one column of the test data.
Q_DECLARE_METATYPE(MessagesRequestEntity)

class TestMessagesUseCases : public QObject {
    Q_OBJECT

private:
    // Owns the server and the signed-in client. The repository below shares that client, which is
    // why cleanup() lets go of the repository first.
    std::unique_ptr<ChatServerFixture> m_chat;
    std::shared_ptr<MessagesRepository> m_repository;

    // Reaches the server's messages directly, past HTTP, both to prepare a state and to check what
    // a request really changed.
    devserver::ChatStore& store() { return m_chat->organization().chat; }
    // Adds a message without a request, so the sender can be any user and the request log stays
    // free of it. The id returned is the one the store assigned.
    qint64 postToGeneral(qint64 sender, const QString& topic, const QString& text)
    {
        return store().addStreamMessage(m_chat->organization(), sender, m_chat->generalId, topic, text).id;
    }
    // Keeps the order of the reply, so comparing the result with a slice of known ids checks the
    // order as well as the selection.
    QList<qint64> idsOf(const MessagesResponseEntity& reply)
    {
        QList<qint64> ids;
        for (const MessageEntity& message : reply.messages)
            ids << message.id;
        return ids;
    }
    // runTask waits for the result and lets an exception from the call through, which
    // strictReplyFailsTheCall() relies on.
    MessagesResponseEntity history(MessagesRequestEntity query)
    {
        return runTask(GetMessagesUseCase(m_repository).call(std::move(query)));
    }

private Q_SLOTS:
    void init()
    {
        m_chat = std::make_unique<ChatServerFixture>();
        // Both data sources use the same client and so the same login. The users source is needed
        // for message readers, whose details are fetched from /users.
        m_repository = std::make_shared<MessagesRepositoryImpl>(
            std::make_shared<MessagesDataSourceImpl>(m_chat->client),
            std::make_shared<UsersRemoteDataSourceImpl>(m_chat->client));
    }
    void cleanup()
    {
        // The repository's data sources hold the client too. Dropping them first means that the
        // client does not live on after the server it talks to.
        m_repository.reset();
        m_chat.reset();
    }

    // The query strings the callers send, as the server receives them.
    void queryStrings_data()
    {
        QTest::addColumn<MessagesRequestEntity>("query");
        QTest::addColumn<QString>("expected");
        // These short forms keep the rows readable; each builds one narrow term, and the order of
        // the terms in a row is the order expected in the query.
        const auto channel = [](const QString& name) { return term(NarrowOperator::channel, name); };
        const auto topic = [](const QString& name) { return term(NarrowOperator::topic, name); };
        const auto is = [](const QString& what) { return term(NarrowOperator::isFilter, what); };
        // The paged rows share this ending and differ in include_anchor alone. arg() is called on
        // the ending before it is joined on, so nothing in the JSON part can be mistaken for a
        // place marker.
        const QString tail = QStringLiteral("&apply_markdown=true&client_gravatar=false&include_anchor=%1&message_ids=null");
        // The topic combines "+", a blank and Cyrillic letters, so this row also exercises the
        // byte check at the end of queryStrings().
        QTest::newRow("topic conversation, first page")
            << request(MessageAnchor::newest(), QList{channel(QStringLiteral("general")), topic(QStringLiteral("C++ и Qt"))}, 25, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"channel\",\"operand\":\"general\"},{\"operator\":\"topic\",\"operand\":\"C++ и Qt\"}]&num_before=25&num_after=0") + tail.arg(QLatin1String("true"));
        // An anchor id of 0 is sent as a number and not treated as unset. With include_anchor
        // false the anchor message itself is left out, so a page that continues from a known
        // message does not repeat it.
        QTest::newRow("channel conversation, older page")
            << request(MessageAnchor::id(0), QList{channel(QStringLiteral("general"))}, 25, 0, false)
            << QStringLiteral("anchor=0&narrow=[{\"operator\":\"channel\",\"operand\":\"general\"}]&num_before=25&num_after=0") + tail.arg(QLatin1String("false"));
        QTest::newRow("channel unread catch-up")
            << request(MessageAnchor::newest(), QList{is(QStringLiteral("unread")), channel(QStringLiteral("general"))}, 5000, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"unread\"},{\"operator\":\"channel\",\"operand\":\"general\"}]&num_before=5000&num_after=0") + tail.arg(QLatin1String("true"));
        // The dm operand is a JSON array of numbers without quotes. The rows with a single person
        // below still send an array, [9].
        QTest::newRow("group conversation, first page")
            << request(MessageAnchor::newest(), QList{term(NarrowOperator::dm, QList<qint64>{8, 9, 10})}, 30, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"dm\",\"operand\":[8,9,10]}]&num_before=30&num_after=0") + tail.arg(QLatin1String("true"));
        QTest::newRow("direct conversation, older page")
            << request(MessageAnchor::id(150), QList{term(NarrowOperator::dm, QList<qint64>{9})}, 25, 0, false)
            << QStringLiteral("anchor=150&narrow=[{\"operator\":\"dm\",\"operand\":[9]}]&num_before=25&num_after=0") + tail.arg(QLatin1String("false"));
        QTest::newRow("direct unread catch-up")
            << request(MessageAnchor::newest(), QList{term(NarrowOperator::dm, QList<qint64>{9}), is(QStringLiteral("unread"))}, 5000, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"dm\",\"operand\":[9]},{\"operator\":\"is\",\"operand\":\"unread\"}]&num_before=5000&num_after=0") + tail.arg(QLatin1String("true"));
        // Without a narrow the key is still sent, with the value null, so the server sees the same
        // set of keys as for a narrowed request.
        QTest::newRow("messenger, first load")
            << request(MessageAnchor::newest(), std::nullopt, 1000, 0)
            << QStringLiteral("anchor=newest&narrow=null&num_before=1000&num_after=0") + tail.arg(QLatin1String("true"));
        QTest::newRow("messenger, older page")
            << request(MessageAnchor::id(120), std::nullopt, 5000, 0, false)
            << QStringLiteral("anchor=120&narrow=null&num_before=5000&num_after=0") + tail.arg(QLatin1String("false"));
        // Reads forward instead of back: nothing before message 140, up to 5000 after it, and not
        // 140 itself.
        QTest::newRow("messenger, catch-up")
            << request(MessageAnchor::id(140), std::nullopt, 0, 5000, false)
            << QStringLiteral("anchor=140&narrow=null&num_before=0&num_after=5000") + tail.arg(QLatin1String("false"));
        QTest::newRow("messenger, unread")
            << request(MessageAnchor::newest(), QList{is(QStringLiteral("unread"))}, 5000, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"unread\"}]&num_before=5000&num_after=0") + tail.arg(QLatin1String("true"));
        // The same operator as in the rows with a channel name, but a numeric operand goes out
        // without quotes.
        QTest::newRow("messenger, channel by id")
            << request(MessageAnchor::newest(), QList{term(NarrowOperator::channel, qint64(1))}, 1, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"channel\",\"operand\":1}]&num_before=1&num_after=0") + tail.arg(QLatin1String("true"));
        QTest::newRow("direct-message list")
            << request(MessageAnchor::newest(), QList{is(QStringLiteral("dm"))}, 1500, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"dm\"}]&num_before=1500&num_after=0") + tail.arg(QLatin1String("true"));
        QTest::newRow("mentions")
            << request(MessageAnchor::newest(), QList{is(QStringLiteral("mentioned"))}, 100, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"is\",\"operand\":\"mentioned\"}]&num_before=100&num_after=0") + tail.arg(QLatin1String("true"));
        // Unlike the older pages above, this one keeps include_anchor true, so message 130 can be
        // part of the reply again.
        QTest::newRow("starred, older page")
            << request(MessageAnchor::id(130), QList{is(QStringLiteral("starred"))}, 100, 0)
            << QStringLiteral("anchor=130&narrow=[{\"operator\":\"is\",\"operand\":\"starred\"}]&num_before=100&num_after=0") + tail.arg(QLatin1String("true"));
        QTest::newRow("reactions")
            << request(MessageAnchor::newest(), QList{term(NarrowOperator::has, QStringLiteral("reaction")), term(NarrowOperator::sender, qint64(8))}, 100, 0)
            << QStringLiteral("anchor=newest&narrow=[{\"operator\":\"has\",\"operand\":\"reaction\"},{\"operator\":\"sender\",\"operand\":8}]&num_before=100&num_after=0") + tail.arg(QLatin1String("true"));
        // Built by hand, since request() has no parameters for these fields. The anchor and both
        // counts are unset and therefore missing from the expected query.
        MessagesRequestEntity byId;
        byId.applyMarkdown = false;
        byId.messageIds = QList<qint64>{100, 101};
        QTest::newRow("messages by id")
            << byId << QStringLiteral("narrow=null&apply_markdown=false&client_gravatar=false&include_anchor=true&message_ids=[100,101]");
        MessagesRequestEntity bare;
        bare.clientGravatar = true;  // never sent as true
        QTest::newRow("nothing set")
            << bare << QStringLiteral("narrow=null&apply_markdown=true&client_gravatar=false&include_anchor=true&message_ids=null");
    }
    void queryStrings()
    {
        QFETCH(MessagesRequestEntity, query);
        QFETCH(QString, expected);
        // The reply is not looked at; the call is made for the request it leaves in the server's
        // log.
        history(query);
        const QByteArray raw = m_chat->lastQuery(QStringLiteral("/messages"));
        // Compares one string and not a set of pairs, so the order of the keys is fixed too.
        QCOMPARE(decodedQuery(raw), expected);
        // Values travel percent-encoded: no literal "+", blank or non-ASCII byte.
        for (const char c : raw)
            QVERIFY2(c != '+' && c != ' ' && uchar(c) < 0x80, raw.constData());
    }

    // Fixes the exact bytes of one request, which the decoded comparison in queryStrings() cannot
    // do: upper-case hex digits, %2B for "+", and two UTF-8 bytes for a Cyrillic letter, such as
    // %D0%9F for the first one of the channel name.
    void rawQueryOfCyrillicTopic()
    {
        history(request(MessageAnchor::newest(), QList{term(NarrowOperator::channel, QStringLiteral("Проекты")),
                                                       term(NarrowOperator::topic, QStringLiteral("C++"))},
                        25, 0));
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/messages")),
                 QByteArray("anchor=newest&narrow=%5B%7B%22operator%22%3A%22channel%22%2C%22operand%22%3A%22"
                            "%D0%9F%D1%80%D0%BE%D0%B5%D0%BA%D1%82%D1%8B%22%7D%2C%7B%22operator%22%3A%22topic%22%2C"
                            "%22operand%22%3A%22C%2B%2B%22%7D%5D&num_before=25&num_after=0&apply_markdown=true"
                            "&client_gravatar=false&include_anchor=true&message_ids=null"));
    }

    // Pages through ten messages of one topic, at positions 0 to 9. A later message in another
    // topic must not show up, although it is the newest in the channel.
    void historyByAnchor()
    {
        QList<qint64> ids;
        for (int i = 0; i < 10; ++i)
            ids << postToGeneral(m_chat->annId, QStringLiteral("C++ и Qt"), QStringLiteral("message %1").arg(i));
        postToGeneral(m_chat->annId, QStringLiteral("other"), QStringLiteral("elsewhere"));
        const QList<MessageNarrowEntity> narrow{term(NarrowOperator::channel, QStringLiteral("general")),
                                                term(NarrowOperator::topic, QStringLiteral("C++ и Qt"))};
        // Four messages back from the newest are positions 6 to 9. Six older ones remain, so
        // foundOldest must be false.
        const MessagesResponseEntity newest = history(request(MessageAnchor::newest(), narrow, 4, 0));
        QCOMPARE(idsOf(newest), ids.mid(6));
        QVERIFY(!newest.foundOldest);
        QCOMPARE(newest.messages.first().subject, QStringLiteral("C++ и Qt"));
        QVERIFY(newest.messages.first().content.startsWith(QLatin1String("<p>message 6")));
        // Position 6 is the anchor and is left out, so the four before it are positions 2 to 5 and
        // join the first page without a gap or a repeat.
        const MessagesResponseEntity older = history(request(MessageAnchor::id(ids.at(6)), narrow, 4, 0, false));
        QCOMPARE(idsOf(older), ids.mid(2, 4));
        // Only positions 0 and 1 lie before the anchor, so the page is shorter than the four asked
        // for and foundOldest becomes true.
        const MessagesResponseEntity oldest = history(request(MessageAnchor::id(ids.at(2)), narrow, 4, 0, false));
        QCOMPARE(idsOf(oldest), ids.mid(0, 2));
        QVERIFY(oldest.foundOldest);
        // The other direction: position 3 is left out and the three after it are 4, 5 and 6.
        const MessagesResponseEntity forward = history(request(MessageAnchor::id(ids.at(3)), narrow, 0, 3, false));
        QCOMPARE(idsOf(forward), ids.mid(4, 3));
        // The oldest anchor names no message of its own, so include_anchor adds nothing here and
        // the two after it are positions 0 and 1.
        const MessagesResponseEntity fromOldest = history(request(MessageAnchor::oldest(), narrow, 0, 2));
        QCOMPARE(idsOf(fromOldest), ids.mid(0, 2));
    }

    void sendToTopicAndDirect()
    {
        // Sends one channel message and one direct message with the same use case, and reads both
        // back to see what the server made of them.
        SendMessageUseCase send(m_repository);
        runTask(send.call({SendMessageType::stream, {m_chat->projectsId}, QStringLiteral("Привет, **все** & C++"),
                           QStringLiteral("План + сроки"), m_chat->projectsId}));
        const QByteArray body = m_chat->server().requestsTo(QStringLiteral("/messages")).last().body;
        // %5B is the opening bracket: the recipient is sent as a JSON array even for a single
        // channel.
        QVERIFY(body.startsWith("type=stream&to=%5B"));
        QVERIFY(body.endsWith("&read_by_sender=true"));
        // The channel was addressed by id when sending and is now looked up by name, so the
        // Cyrillic name and the "+" in the topic have to survive the way out and back.
        const MessagesResponseEntity topic = history(request(
            MessageAnchor::newest(), QList{term(NarrowOperator::channel, QStringLiteral("Проекты")),
                                           term(NarrowOperator::topic, QStringLiteral("План + сроки"))}, 25, 0));
        QCOMPARE(topic.messages.size(), 1);
        // history() asks for rendered content, so the asterisks have become a strong tag and "&"
        // is escaped.
        QCOMPARE(topic.messages.first().content, QStringLiteral("<p>Привет, <strong>все</strong> &amp; C++</p>"));
        // The sender's own message counts as read at once, in line with read_by_sender=true in the
        // body.
        QVERIFY(!topic.messages.first().isUnread());

        // A direct message has neither a topic nor a channel, so both are passed as nullopt.
        runTask(send.call({SendMessageType::direct, {m_chat->annId, m_chat->bobId}, QStringLiteral("hi @**Ann Lee**"),
                           std::nullopt, std::nullopt}));
        const QByteArray directBody = m_chat->server().requestsTo(QStringLiteral("/messages")).last().body;
        // The whole body is compared, which also shows that no key is sent for the topic or
        // channel that were left unset.
        QCOMPARE(directBody, QByteArray("type=direct&to=%5B") + QByteArray::number(m_chat->annId) + "%2C"
                                 + QByteArray::number(m_chat->bobId) + "%5D&content=hi%20%40%2A%2AAnn%20Lee%2A%2A&read_by_sender=true");
        const MessagesResponseEntity dm = history(request(
            MessageAnchor::newest(), QList{term(NarrowOperator::dm, QList<qint64>{m_chat->annId, m_chat->bobId})}, 25, 0));
        QCOMPARE(dm.messages.size(), 1);
        const MessageEntity& message = dm.messages.first();
        QCOMPARE(message.type, MessageType::private_);
        // The two people addressed and the demo user as the sender make three.
        QCOMPARE(message.displayRecipient.recipients().size(), 3);
        QVERIFY(message.content.contains(QLatin1String("class=\"user-mention\"")));
    }

    void editDeleteAndFetchOne()
    {
        // Two messages with different owners: the client may change the first, which is the demo
        // user's, but not the one from Ann.
        const qint64 own = postToGeneral(m_chat->demoId, QStringLiteral("t"), QStringLiteral("first *draft*"));
        const qint64 others = postToGeneral(m_chat->annId, QStringLiteral("t"), QStringLiteral("not yours"));
        const UpdateMessageResponseEntity edited =
            runTask(UpdateMessageUseCase(m_repository).call({own, QStringLiteral("second version")}));
        QCOMPARE(edited.msg, QString());
        // The second field is true, yet the query checked below says apply_markdown=false, so
        // callers get the raw text either way.
        const SingleMessageResponseEntity one =
            runTask(GetMessageByIdUseCase(m_repository).call({own, true}));
        QCOMPARE(one.message.content, QStringLiteral("second version"));  // raw text: rendering always off
        QVERIFY(m_chat->lastQuery(QStringLiteral("/messages/%1").arg(own)) == "apply_markdown=false");

        // Written as try and catch because the status is checked as well as the type. QFAIL leaves
        // the test function by returning, so the catch block does not pick it up.
        try {
            runTask(UpdateMessageUseCase(m_repository).call({others, QStringLiteral("hijack")}));
            QFAIL("editing another user's message must fail");
        } catch (const HttpException& error) {
            QCOMPARE(error.status(), 400);
        }
        const DeleteMessageResponseEntity deleted = runTask(DeleteMessageUseCase(m_repository).call({own}));
        QCOMPARE(deleted.msg, QString());
        // Looks in the store itself, where message() gives null for an unknown id, instead of
        // trusting the reply.
        QVERIFY(!store().message(own));
        // The message is gone by now, so a second delete is a server error and not a silent
        // success.
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(DeleteMessageUseCase(m_repository).call({own})));
    }

    void flags()
    {
        const qint64 a = postToGeneral(m_chat->annId, QStringLiteral("t"), QStringLiteral("a"));
        const qint64 b = postToGeneral(m_chat->annId, QStringLiteral("t"), QStringLiteral("b"));
        UpdateMessagesFlagsUseCase update(m_repository);
        runTask(update.call({{a, b}, UpdateMessageFlagsOp::add, MessageFlag::starred}));
        // The ids, the operation and the flag travel in the query, with the ids as one encoded
        // JSON array.
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/messages/flags")),
                 QByteArray("messages=%5B") + QByteArray::number(a) + "%2C" + QByteArray::number(b) + "%5D&op=add&flag=starred");
        // The store keeps flags per user, so the star is looked up under the demo user's id.
        QVERIFY(store().message(a)->flags.value(m_chat->demoId).contains(QStringLiteral("starred")));
        // Takes the star from the first message alone. The second must keep its own, which shows
        // that a request touches just the messages it lists.
        runTask(update.call({{a}, UpdateMessageFlagsOp::remove, MessageFlag::starred}));
        QVERIFY(!store().message(a)->flags.value(m_chat->demoId).contains(QStringLiteral("starred")));
        QVERIFY(store().message(b)->flags.value(m_chat->demoId).contains(QStringLiteral("starred")));
    }

    void flagsByNarrowToTheEnd()
    {
        // With 1000 messages to a request, 2300 take three requests of 1000, 1000 and 300, which
        // is the count expected from callUntilNewest().
        for (int i = 0; i < 2300; ++i)
            postToGeneral(m_chat->annId, QStringLiteral("bulk"), QStringLiteral("m"));
        // Outside the narrow by its topic alone, so it must still be unread at the end.
        postToGeneral(m_chat->annId, QStringLiteral("other topic"), QStringLiteral("stays unread"));
        // The anchor and counts are left at their defaults, which appear in the first logged
        // request: start at the oldest, leave the anchor out, none before and 1000 after.
        UpdateMessagesFlagsNarrowRequestEntity first;
        first.narrow = {term(NarrowOperator::isFilter, QStringLiteral("unread")),
                        term(NarrowOperator::channel, m_chat->generalId),
                        term(NarrowOperator::topic, QStringLiteral("bulk"))};
        UpdateMessagesFlagsNarrowUseCase markRead(m_repository);
        // The number returned counts the requests that were sent, not the messages that were
        // changed.
        QCOMPARE(runTask(markRead.callUntilNewest(first)), 3);
        const QList<DevServer::LoggedRequest> requests = m_chat->server().requestsTo(QStringLiteral("/messages/flags/narrow"));
        QVERIFY(requests.first().rawTarget.contains("anchor=oldest&include_anchor=false&num_before=0&num_after=1000&narrow="));
        QVERIFY(requests.first().rawTarget.endsWith("&op=add&flag=read"));
        // Counts over the whole store what the demo user has not read. Of the 2301 messages, the
        // one in the other topic must be left.
        int unread = 0;
        for (const devserver::ChatMessage& message : store().messages())
            unread += message.flags.value(m_chat->demoId).contains(QStringLiteral("read")) ? 0 : 1;
        QCOMPARE(unread, 1);
        // Everything read already: the server reports null ids and the loop ends as a success.
        QCOMPARE(runTask(markRead.callUntilNewest(first)), 1);
        // A server that never reports the end cannot keep the loop going.
        QCOMPARE(runTask(markRead.callUntilNewest(UpdateMessagesFlagsNarrowRequestEntity{}, 2)), 2);
        // Makes the next request to this path answer 500. The error has to leave the loop as an
        // exception and must not be turned into a count of requests.
        m_chat->server().failNext(QStringLiteral("/messages/flags/narrow"), 1, 500);
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(markRead.callUntilNewest(first)));
    }

    void reactionsAndReaders()
    {
        // The text contains an emoji code, so the same message serves to check emoji in the
        // content and emoji as reactions.
        const qint64 id = postToGeneral(m_chat->annId, QStringLiteral("t"), QStringLiteral("react to me :tada:"));
        // The name is all that is sent; the code 1f419 checked below is filled in by the server.
        const EmojiReactionResponseEntity added =
            runTask(AddEmojiReactionUseCase(m_repository).call({id, QStringLiteral("octopus")}));
        QCOMPARE(added.msg, QString());
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/messages/%1/reactions").arg(id)), QByteArray("emoji_name=octopus"));
        // This is the one message in the organization, so asking for the newest with a count of 1
        // gives it back without a narrow.
        MessagesResponseEntity reply = history(request(MessageAnchor::newest(), std::nullopt, 1, 0));
        QCOMPARE(reply.messages.first().reactions.size(), 1);
        QCOMPARE(reply.messages.first().reactions.first().emojiCode, QStringLiteral("1f419"));
        QVERIFY(reply.messages.first().content.contains(QLatin1String("class=\"emoji emoji-1f389\"")));
        // The same user adding the same emoji again is an error, so callers have to know whether
        // the reaction is there already.
        QVERIFY_THROWS_EXCEPTION(HttpException,
                                 runTask(AddEmojiReactionUseCase(m_repository).call({id, QStringLiteral("octopus")})));
        runTask(RemoveEmojiReactionUseCase(m_repository).call({id, QStringLiteral("octopus")}));
        // Adding and removing use the same path and differ in the HTTP method, so the method is
        // what has to be checked.
        QCOMPARE(m_chat->server().requestsTo(QStringLiteral("/messages/%1/reactions").arg(id)).last().method, QByteArray("DELETE"));
        reply = history(request(MessageAnchor::newest(), std::nullopt, 1, 0));
        QVERIFY(reply.messages.first().reactions.isEmpty());

        GetMessageReadersUseCase readers(m_repository);
        // Nobody has read the message yet. The user lookup is still made, with an empty id list
        // that is sent as %5B%5D.
        QVERIFY(runTask(readers.call(id)).isEmpty());
        QCOMPARE(m_chat->lastQuery(QStringLiteral("/users")), QByteArray("client_gravatar=false&include_custom_profile_fields=true&user_ids=%5B%5D"));
        // Read marks are set in the store, as the client cannot act for Bob. Bob is marked first
        // but comes second in the result, so the list does not follow the order of marking.
        store().message(id)->flags[m_chat->bobId].insert(QStringLiteral("read"));
        store().message(id)->flags[m_chat->demoId].insert(QStringLiteral("read"));
        const QList<UserEntity> users = runTask(readers.call(id));
        QCOMPARE(users.size(), 2);
        QCOMPARE(users.at(0).userId, m_chat->demoId);
        QCOMPARE(users.at(1).fullName, QStringLiteral("Bob Stone"));
    }

    void strictReplyFailsTheCall()
    {
        // The server is told to answer once with status 200 and a body that lacks found_oldest.
        // The transport sees a success, so the failure has to come from the strict reader and must
        // reach the caller with its text unchanged.
        m_chat->server().failNext(QStringLiteral("/messages"), 1, 200,
                                  {{QStringLiteral("result"), QStringLiteral("success")}, {QStringLiteral("msg"), QString()},
                                   {QStringLiteral("messages"), QJsonArray()}});
        QCOMPARE(thrownMessage([&] { history(request(MessageAnchor::newest(), std::nullopt, 1, 0)); }),
                 QStringLiteral("Missing required key \"found_oldest\" (expected a boolean)"));
    }
};

QTEST_GUILESS_MAIN(TestMessagesUseCases)
#include "tst_messages_use_cases.moc"
