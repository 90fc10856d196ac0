#include "core/config/app_constants.h"
#include "features/messenger/chat_events.h"
#include "features/messenger/view/message_preview.h"
#include "message_builders.h"
#include "stated_holder.h"

#include <QSignalSpy>
#include <QtTest>

namespace mb = message_builders;

namespace {

constexpr qint64 organization = 1;
constexpr qint64 general = 7;    // chat 1007, topics loaded: "news", "old"
constexpr qint64 randomChannel = 8;     // chat 1008, muted
constexpr qint64 unjoined = 9;   // subscribed, no row
constexpr qint64 annChat = 2030; // direct with Ann

// A holder over a bare hub whose state the test sets.
struct EventsHolder : StatedHolder {
    using StatedHolder::StatedHolder;
    qint64 anchor() const { return newestLoadedMessageId(); }
    void setAnchor(qint64 id) { setNewestLoadedMessageId(id); }
};

TopicEntity topic(const QString& name, qint64 maxId, const QString& sender, OrderedIdSet unread = {})
{
    TopicEntity entity = TopicEntity::newTopic(name);
    entity.maxId = maxId;
    entity.lastMessageSenderName = sender;
    entity.lastMessagePreview = QStringLiteral("<p>message %1</p>").arg(maxId);
    entity.unreadMessages = unread;
    return entity;
}

// general: 1 (Ann, read, "news"), 2 (Bob, unread, "news"), 5 (Ann, read, "old");
// Ann's chat: 3 (unread); random: 4 (read). Unread load: 90 of general, not loaded.
MessengerState startState()
{
    MessengerState state;
    UserEntity self;
    self.userId = mb::selfId;
    state.selfUser = self;
    state.subscribedChannels = {mb::subscription(general, "#111111", false), mb::subscription(randomChannel, "#222222", true),
                                mb::subscription(unjoined, "#333333", false)};
    state.messages = {mb::channel(5, general, mb::annId, 90, true, "old"), mb::channel(1, general, mb::annId, 100),
                      mb::direct(3, {mb::selfId, mb::annId}, mb::annId, 150, false),
                      mb::channel(2, general, mb::bobId, 200, false), mb::channel(4, randomChannel, mb::annId, 50)};
    MessengerIndexes indexes;
    indexes.sync(MessengerState::initial(), state);
    ChatFold fold({}, {mb::channel(90, general, mb::annId, 20, false)}, indexes, state.subscribedChannels, mb::selfId);
    indexes.addUnread(90);
    fold.fold(state.messages);
    state.chats = fold.takeChats();
    state.unreadMessages = fold.takeUnread();
    for (ChatEntity& chat : state.chats) {
        if (chat.chatId == 1000 + general) {
            chat.unreadMessages.insert(90);
            chat.topics = QList<TopicEntity>{topic("news", 2, "Bob Stone", {2, 90}), topic("old", 5, "Ann Lee")};
        }
    }
    state.chats = ChatOrder::sorted(state.chats, {}, {});
    FolderEntity all;
    all.uuid = "all";
    all.systemType = FolderSystemType::all;
    FolderEntity friends;
    friends.uuid = "friends";
    friends.systemType = FolderSystemType::created;
    friends.folderItems = OrderedIdSet{annChat};
    state.folders = {all, friends};
    return state;
}

QString ids(const OrderedIdSet& set)
{
    QList<qint64> list = set.toList();
    std::sort(list.begin(), list.end());
    QStringList texts;
    for (qint64 id : list)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// Chats in order as "id:last[unread]" with "m" for muted.
QString chatsText(const QList<ChatEntity>& chats)
{
    QStringList texts;
    for (const ChatEntity& chat : chats)
        texts << QStringLiteral("%1:%2[%3]%4").arg(chat.chatId).arg(chat.lastMessageId).arg(ids(chat.unreadMessages),
                                                                                       chat.isMuted ? "m" : "");
    return texts.join(QLatin1Char(' '));
}

QString unreadText(const MessengerState& state)
{
    OrderedIdSet set;
    for (const MessagePtr& message : state.unreadMessages)
        set.insert(message->id);
    return ids(set);
}

QString foldersText(const MessengerState& state)
{
    QStringList texts;
    for (const FolderEntity& folder : state.folders)
        texts << ids(OrderedIdSet::fromList(folder.unreadMessages));
    return texts.join(QLatin1Char('|'));
}

QString topicsText(const MessengerState& state)
{
    for (const ChatEntity& chat : state.chats) {
        if (chat.chatId != 1000 + general || !chat.topics)
            continue;
        QStringList texts;
        for (const TopicEntity& t : *chat.topics)
            texts << QStringLiteral("%1:%2:%3:%4[%5]%6")
                         .arg(t.topicName)
                         .arg(t.maxId)
                         .arg(t.lastMessageSenderName, MessagePreview::convert(t.lastMessagePreview, QColor()).styledText,
                              ids(t.unreadMessages),
                              t.visibilityPolicy == TopicVisibilityPolicy::muted ? "m" : "");
        return texts.join(QLatin1Char(' '));
    }
    return {};
}

template <typename T>
std::shared_ptr<T> event(qint64 org = organization)
{
    auto entity = std::make_shared<T>();
    entity->organizationId = org;
    return entity;
}

MessageEventPtr newMessage(const MessagePtr& message, qint64 org = organization)
{
    auto entity = event<MessageEventEntity>(org);
    entity->message = *message;
    entity->flags = message->flags.value_or(QList<QString>());
    return entity;
}

UpdateMessageFlagsEventPtr flag(UpdateMessageFlagsOp op, MessageFlag flag, QList<qint64> messages, bool all = false)
{
    auto entity = event<UpdateMessageFlagsEventEntity>();
    entity->op = op;
    entity->flag = flag;
    entity->messages = messages;
    entity->all = all;
    return entity;
}

DeleteMessageEventPtr deletion(qint64 id, qint64 org = organization)
{
    auto entity = event<DeleteMessageEventEntity>(org);
    entity->messageId = id;
    return entity;
}

UpdateMessageEventPtr edit(qint64 id, const QString& content)
{
    auto entity = event<UpdateMessageEventEntity>();
    entity->messageId = id;
    entity->messageIds = {id};
    entity->hasContent = true;
    entity->renderedContent = content;
    entity->content = content;
    return entity;
}

// A colleague renames a topic of general: every message of it moves, with no content.
UpdateMessageEventPtr rename(const QString& from, const QString& to, QList<qint64> ids)
{
    auto entity = event<UpdateMessageEventEntity>();
    entity->messageId = ids.constFirst();
    entity->messageIds = ids;
    entity->streamId = general;
    entity->propagateMode = QStringLiteral("change_all");
    entity->origSubject = from;
    entity->subject = to;
    return entity;
}

// Messages of general's "news" moved to another channel, keeping their topic.
UpdateMessageEventPtr moveTo(qint64 streamId, QList<qint64> ids)
{
    UpdateMessageEventPtr entity = rename("news", "news", ids);
    auto moved = std::const_pointer_cast<UpdateMessageEventEntity>(entity);
    moved->propagateMode = QStringLiteral("change_one");
    moved->subject.reset();
    moved->newStreamId = streamId;
    return entity;
}

SubscriptionEventPtr mute(qint64 streamId, bool muted)
{
    auto entity = event<SubscriptionEventEntity>();
    entity->op = SubscriptionOp::update;
    entity->streamId = streamId;
    entity->property = SubscriptionProperty::isMuted;
    entity->value = muted;
    return entity;
}

UserTopicEventPtr userTopic(qint64 streamId, const QString& name, TopicVisibilityPolicy policy)
{
    auto entity = event<UserTopicEventEntity>();
    entity->streamId = streamId;
    entity->topicName = name;
    entity->visibilityPolicy = policy;
    return entity;
}

const QString start = "1007:2[2,90] 2030:3[3] 1008:4[]m";

} // namespace

class TstMessengerEvents : public QObject {
    Q_OBJECT

    std::shared_ptr<MultiPollingService> m_hub;
    std::unique_ptr<EventsHolder> m_holder;

    void send(const QString& step)
    {
        MultiPollingService& hub = *m_hub;
        if (step == "ann writes to general")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, general, mb::annId, 300, false)));
        else if (step == "ann writes to random, other organization")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, randomChannel, mb::annId, 300, false), 2));
        else if (step == "ann writes to random")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, randomChannel, mb::annId, 300, false)));
        else if (step == "own message to random")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, randomChannel, mb::selfId, 300, false)));
        else if (step == "own read message to news")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, general, mb::selfId, 300, true, "news")));
        else if (step == "bob opens a new chat")
            Q_EMIT hub.messageEvent(newMessage(mb::direct(10, {mb::selfId, mb::bobId}, mb::bobId, 300, false)));
        else if (step == "first message of unjoined")
            Q_EMIT hub.messageEvent(newMessage(mb::channel(10, unjoined, mb::annId, 300, false)));
        else if (step == "read 2")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::read, {2}));
        else if (step == "read 1")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::read, {1}));
        else if (step == "read 90")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::read, {90}));
        else if (step == "read all")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::read, {}, true));
        else if (step == "unread 1")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::remove, MessageFlag::read, {1}));
        else if (step == "star 3")
            Q_EMIT hub.messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::starred, {3}));
        else if (step == "read 2, other organization")
            Q_EMIT hub.messageFlagsEvent([] {
                auto e = std::const_pointer_cast<UpdateMessageFlagsEventEntity>(
                    flag(UpdateMessageFlagsOp::add, MessageFlag::read, {2}));
                e->organizationId = 2;
                return UpdateMessageFlagsEventPtr(e);
            }());
        else if (step == "delete 4")
            Q_EMIT hub.deleteMessageEvent(deletion(4));
        else if (step == "delete 4, other organization")
            Q_EMIT hub.deleteMessageEvent(deletion(4, 2));
        else if (step == "delete 99")
            Q_EMIT hub.deleteMessageEvent(deletion(99));
        else if (step == "delete 2")
            Q_EMIT hub.deleteMessageEvent(deletion(2));
        else if (step == "delete 5")
            Q_EMIT hub.deleteMessageEvent(deletion(5));
        else if (step == "edit 1")
            Q_EMIT hub.updateMessageEvent(edit(1, "<p>edited</p>"));
        else if (step == "edit 2")
            Q_EMIT hub.updateMessageEvent(edit(2, "<p>edited</p>"));
        else if (step == "rename news")
            Q_EMIT hub.updateMessageEvent(rename("news", "✔ news", {1, 2, 90}));
        else if (step == "move 2 to old")
            Q_EMIT hub.updateMessageEvent(rename("news", "old", {2}));
        else if (step == "move 5 to news")
            Q_EMIT hub.updateMessageEvent(rename("old", "news", {5}));
        else if (step == "move 90 to old")
            Q_EMIT hub.updateMessageEvent(rename("news", "old", {90}));
        else if (step == "move 2 to random")
            Q_EMIT hub.updateMessageEvent(moveTo(randomChannel, {2}));
        else if (step == "mute general")
            Q_EMIT hub.subscriptionEvent(mute(general, true));
        else if (step == "unmute random")
            Q_EMIT hub.subscriptionEvent(mute(randomChannel, false));
        else if (step == "mute unjoined")
            Q_EMIT hub.subscriptionEvent(mute(unjoined, true));
        else if (step == "mute old")
            Q_EMIT hub.userTopicEvent(userTopic(general, "old", TopicVisibilityPolicy::muted));
        else if (step == "mute missing topic")
            Q_EMIT hub.userTopicEvent(userTopic(general, "missing", TopicVisibilityPolicy::muted));
        else if (step == "older page of random")
            QFAIL("folds run through the holder's loads");
        else
            QFAIL(qPrintable("unknown step " + step));
    }

private Q_SLOTS:
    void init()
    {
        AppConstants::setSelectedOrganizationId(organization);
        m_hub = bareHub();
        m_holder = std::make_unique<EventsHolder>(m_hub);
        m_holder->put(startState());
        m_holder->setAnchor(5);
        // Folder counts as a recount gives them.
        m_holder->put([&] {
            MessengerState s = m_holder->state();
            s.folders[0].unreadMessages = {2, 3, 90};
            s.folders[1].unreadMessages = {3};
            return s;
        }());
    }
    void cleanup()
    {
        m_holder.reset();
        m_hub.reset();
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }

    // State plus events to state: the chats in order, the unread list, the
    // folders' unread ids (muted channels left out, as the badge does) and
    // the topics of general. "random" starts muted.
    void handlers_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("chats");
        QTest::addColumn<QString>("unread");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("topics");
        const QString folders = "2,3,90|3";
        const QString topics = "news:2:Bob Stone:message 2[2,90] old:5:Ann Lee:message 5[]";
        QTest::newRow("message to an existing chat moves it up")
            << QStringList{"ann writes to random"} << "1008:10[10]m 1007:2[2,90] 2030:3[3]"
            << "2,3,10,90" << folders << topics;
        QTest::newRow("another organization's message") << QStringList{"ann writes to random, other organization"}
                                                         << start << "2,3,90" << folders << topics;
        QTest::newRow("own message: last message, nothing unread")
            << QStringList{"own message to random"} << "1008:10[]m 1007:2[2,90] 2030:3[3]" << "2,3,90" << folders
            << topics;
        QTest::newRow("own read message to a topic takes preview and sender")
            << QStringList{"own read message to news"} << "1007:10[2,90] 2030:3[3] 1008:4[]m" << "2,3,90" << folders
            << "news:10:Me Myself:message 10[2,90] old:5:Ann Lee:message 5[]";
        QTest::newRow("message to a topic counts in it")
            << QStringList{"ann writes to general"} << "1007:10[2,10,90] 2030:3[3] 1008:4[]m" << "2,3,10,90"
            << "2,3,10,90|3" << "news:10:Ann Lee:message 10[2,10,90] old:5:Ann Lee:message 5[]";
        QTest::newRow("new chat is unread and counted")
            << QStringList{"bob opens a new chat"} << "2040:10[10] 1007:2[2,90] 2030:3[3] 1008:4[]m" << "2,3,10,90"
            << "2,3,10,90|3" << topics;
        QTest::newRow("read: flags, chat, topic, unread list, folders")
            << QStringList{"read 2"} << "1007:2[90] 2030:3[3] 1008:4[]m" << "3,90" << "3,90|3"
            << "news:2:Bob Stone:message 2[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("read of an unread-load entry") << QStringList{"read 90"} << "1007:2[2] 2030:3[3] 1008:4[]m"
                                                      << "2,3" << "2,3|3"
                                                      << "news:2:Bob Stone:message 2[2] old:5:Ann Lee:message 5[]";
        QTest::newRow("read all: loaded ids only, unread-load entries survive")
            << QStringList{"read all"} << "1007:2[90] 2030:3[] 1008:4[]m" << "90" << "90|"
            << "news:2:Bob Stone:message 2[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("marked unread") << QStringList{"unread 1"} << "1007:2[1,2,90] 2030:3[3] 1008:4[]m"
                                       << "1,2,3,90" << "1,2,3,90|3"
                                       << "news:2:Bob Stone:message 2[1,2,90] old:5:Ann Lee:message 5[]";
        // Read marks find their entries wherever the lists hold them: after
        // a deletion shifted the loaded rows, and out of id order in the
        // unread list (a message marked unread joins its end).
        QTest::newRow("read after a deletion shifted the rows")
            << QStringList{"delete 5", "read 2"} << "1007:2[90] 2030:3[3] 1008:4[]m" << "3,90" << "3,90|3"
            << "news:2:Bob Stone:message 2[90] old:5::[]";
        QTest::newRow("marked unread, then read again") << QStringList{"unread 1", "read 1"} << start << "2,3,90"
                                                        << folders << topics;
        QTest::newRow("marked unread, then another read")
            << QStringList{"unread 1", "read 2"} << "1007:2[1,90] 2030:3[3] 1008:4[]m" << "1,3,90" << "1,3,90|3"
            << "news:2:Bob Stone:message 2[1,90] old:5:Ann Lee:message 5[]";
        QTest::newRow("starred: nothing but flags") << QStringList{"star 3"} << start << "2,3,90" << folders << topics;
        QTest::newRow("another organization's read") << QStringList{"read 2, other organization"} << start
                                                     << "2,3,90" << folders << topics;
        QTest::newRow("only loaded message deleted: row gone")
            << QStringList{"delete 4"} << "1007:2[2,90] 2030:3[3]" << "2,3,90" << folders << topics;
        QTest::newRow("another organization's deletion") << QStringList{"delete 4, other organization"} << start
                                                         << "2,3,90" << folders << topics;
        QTest::newRow("unloaded deletion") << QStringList{"delete 99"} << start << "2,3,90" << folders << topics;
        QTest::newRow("last message deleted: the previous one shows")
            << QStringList{"delete 2"} << "1007:1[90] 2030:3[3] 1008:4[]m" << "3,90" << "3,90|3"
            << "news:1:Ann Lee:message 1[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("topic's only message deleted: no placeholder")
            << QStringList{"delete 5"} << start << "2,3,90" << folders
            << "news:2:Bob Stone:message 2[2,90] old:5::[]";
        QTest::newRow("deletion re-dates: the next sorting event places it")
            << QStringList{"delete 2", "unmute random"} << "2030:3[3] 1007:1[90] 1008:4[]" << "3,90" << "3,90|3"
            << "news:1:Ann Lee:message 1[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("edit of the last message") << QStringList{"edit 2"} << start << "2,3,90" << folders << topics;
        // Moves: each topic left or reached shows its newest loaded message
        // and its unread ids, found wherever the moved ones sit.
        QTest::newRow("the newest message moved to another topic")
            << QStringList{"move 2 to old"} << start << "2,3,90" << folders
            << "news:1:Ann Lee:message 1[90] old:2:Bob Stone:message 2[2]";
        QTest::newRow("the first loaded message moved, emptying its topic")
            << QStringList{"move 5 to news"} << start << "2,3,90" << folders << "news:2:Bob Stone:message 2[2,90]";
        QTest::newRow("an unread-load entry moved") << QStringList{"move 90 to old"} << start << "2,3,90" << folders
                                                    << "news:2:Bob Stone:message 2[2] old:5:Ann Lee:message 5[90]";
        QTest::newRow("moved there and back")
            << QStringList{"move 2 to old", "move 90 to old", "move 5 to news"} << start << "2,3,90" << folders
            << "news:1:Ann Lee:message 1[] old:2:Bob Stone:message 2[2,90]";
        // Moved to another channel: it counts there and leaves its channel,
        // whose newest loaded message shows; a later deletion finds it there.
        QTest::newRow("moved to another channel")
            << QStringList{"move 2 to random"} << "1007:1[90] 2030:3[3] 1008:2[2]m" << "2,3,90" << "3,90|3"
            << "news:1:Ann Lee:message 1[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("moved to another channel, then deleted")
            << QStringList{"move 2 to random", "delete 2"} << "1007:1[90] 2030:3[3] 1008:4[]m" << "3,90" << "3,90|3"
            << "news:1:Ann Lee:message 1[90] old:5:Ann Lee:message 5[]";
        QTest::newRow("mute") << QStringList{"mute general"} << "1007:2[2,90]m 2030:3[3] 1008:4[]m" << "2,3,90"
                              << "3|3" << topics;
        QTest::newRow("mute of a channel without a row") << QStringList{"mute unjoined"} << start << "2,3,90"
                                                         << folders << topics;
        QTest::newRow("new chat in a muted channel is muted")
            << QStringList{"mute unjoined", "first message of unjoined"}
            << "1009:10[10]m 1007:2[2,90] 2030:3[3] 1008:4[]m" << "2,3,10,90" << folders << topics;
        QTest::newRow("topic muted") << QStringList{"mute old"} << start << "2,3,90" << folders
                                     << "news:2:Bob Stone:message 2[2,90] old:5:Ann Lee:message 5[]m";
        QTest::newRow("unknown topic") << QStringList{"mute missing topic"} << start << "2,3,90" << folders
                                       << topics;
    }

    void handlers()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, chats);
        QFETCH(QString, unread);
        QFETCH(QString, folders);
        QFETCH(QString, topics);
        QCOMPARE(chatsText(m_holder->state().chats), start);
        for (const QString& step : steps)
            send(step);
        const MessengerState& state = m_holder->state();
        QCOMPARE(chatsText(state.chats), chats);
        QCOMPARE(unreadText(state), unread);
        QCOMPARE(foldersText(state), folders);
        QCOMPARE(topicsText(state), topics);
    }

    void eachEventEmitsOnce_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("emissions");
        QTest::newRow("message") << "ann writes to random" << 1;
        QTest::newRow("read") << "read 2" << 1;
        QTest::newRow("delete") << "delete 2" << 1;
        QTest::newRow("edit") << "edit 2" << 1;
        QTest::newRow("mute") << "mute general" << 1;
        QTest::newRow("topic") << "mute old" << 1;
        QTest::newRow("other organization") << "ann writes to random, other organization" << 0;
        QTest::newRow("nothing to change") << "delete 99" << 0;
    }

    void eachEventEmitsOnce()
    {
        QFETCH(QString, step);
        QFETCH(int, emissions);
        QSignalSpy spy(m_holder.get(), &CubitBase::stateChanged);
        send(step);
        QCOMPARE(spy.size(), emissions);
    }

    void noSelectedOrganizationDropsEverything()
    {
        AppConstants::setSelectedOrganizationId(std::nullopt);
        QSignalSpy spy(m_holder.get(), &CubitBase::stateChanged);
        for (const QString& step : {"ann writes to random", "read 2", "delete 2", "edit 2", "mute general", "mute old"})
            send(step);
        QCOMPARE(spy.size(), 0);
    }

    void editsChangeTheMessageAndPreviewOnly()
    {
        send("edit 1");
        const MessengerState& state = m_holder->state();
        QCOMPARE(chatsText(state.chats), start);
        QCOMPARE(state.chats[0].lastMessagePreview, QStringLiteral("<p>message 2</p>"));
        const auto edited = std::find_if(state.messages.cbegin(), state.messages.cend(),
                                         [](const MessagePtr& m) { return m->id == 1; });
        QCOMPARE((*edited)->content, QStringLiteral("<p>edited</p>"));

        send("edit 2");
        QCOMPARE(m_holder->state().chats[0].lastMessagePreview, QStringLiteral("<p>edited</p>"));
        // The unread entry is the edited message too; the topic keeps its preview.
        const auto entry = std::find_if(m_holder->state().unreadMessages.cbegin(),
                                        m_holder->state().unreadMessages.cend(),
                                        [](const MessagePtr& m) { return m->id == 2; });
        QCOMPARE((*entry)->content, QStringLiteral("<p>edited</p>"));
        QVERIFY(topicsText(m_holder->state()).startsWith(QStringLiteral("news:2:Bob Stone:message 2[2,90] ")));
    }

    // A rename moves the topic's messages without content: the loaded ones
    // and the unread load take the new topic, whose row shows the newest
    // loaded message and the unread ids; the emptied topic goes; the open
    // topic follows to its new name.
    void renamedTopicMovesEverything()
    {
        const std::optional<ChatEntity> channel = [&]() -> std::optional<ChatEntity> {
            for (const ChatEntity& chat : m_holder->state().chats) {
                if (chat.chatId == 1000 + general)
                    return chat;
            }
            return std::nullopt;
        }();
        QVERIFY(channel);
        m_holder->selectChat(*channel, QStringLiteral("news"));
        send("rename news");
        const MessengerState& state = m_holder->state();
        QCOMPARE(topicsText(state), QStringLiteral("old:5:Ann Lee:message 5[] ✔ news:2:Bob Stone:message 2[2,90]"));
        QCOMPARE(chatsText(state.chats), start);
        for (const MessagePtr& message : state.messages) {
            if (message->id == 1 || message->id == 2)
                QCOMPARE(message->subject, QStringLiteral("✔ news"));
        }
        for (const MessagePtr& message : state.unreadMessages) {
            if (message->streamId == general)
                QCOMPARE(message->subject, QStringLiteral("✔ news"));
        }
        QCOMPARE(state.selectedTopic, std::optional<QString>(QStringLiteral("✔ news")));
    }

    // Rows folded before the own user was known: a direct chat whose newest
    // message is one's own is titled and pictured as oneself until then;
    // once the own user is known it shows the partner, by the partner's own
    // message where one is loaded, else by the recipients' names.
    void ownUserKnownNamesThePartner()
    {
        MessengerState state;
        state.messages = {mb::direct(11, {mb::selfId, mb::annId}, mb::annId, 10),
                          mb::direct(12, {mb::selfId, mb::annId}, mb::selfId, 20),
                          mb::direct(13, {mb::selfId, mb::bobId}, mb::selfId, 30)};
        MessengerIndexes indexes;
        indexes.sync(MessengerState::initial(), state);
        ChatFold fold({}, {}, indexes, {}, std::nullopt);
        fold.fold(state.messages);
        state.chats = fold.takeChats();
        indexes.sync(MessengerState::initial(), state);
        QStringList before;
        for (const ChatEntity& chat : std::as_const(state.chats))
            before << chat.displayTitle;
        QVERIFY2(before.contains(mb::nameOf(mb::selfId)), qPrintable(before.join(QLatin1Char(','))));
        ChatEvents events(state, indexes, mb::selfId);
        QVERIFY(events.ownUserKnown());
        QStringList after;
        for (const ChatEntity& chat : std::as_const(state.chats))
            after << chat.displayTitle + QLatin1Char('|') + chat.avatarUrl.value_or(QStringLiteral("none"));
        after.sort();
        QCOMPARE(after, (QStringList{QStringLiteral("Ann Lee|/avatar/%1").arg(mb::annId),
                                     QStringLiteral("Bob Stone|none")}));
        QVERIFY(!events.ownUserKnown());
    }

    void starredRefreshesTheSelectedChat()
    {
        m_holder->selectChat(m_holder->state().chats[1]);
        send("read all");
        QVERIFY(m_holder->state().selectedChat);
        QCOMPARE(m_holder->state().selectedChat->unreadMessages.size(), 0);
        send("star 3");
        const auto starred = std::find_if(m_holder->state().messages.cbegin(), m_holder->state().messages.cend(),
                                          [](const MessagePtr& m) { return m->id == 3; });
        QVERIFY((*starred)->flags->contains(QStringLiteral("starred")));
        QCOMPARE(m_holder->state().selectedChat->chatId, annChat);
    }

    // A chat read at once names more entries than leave the unread list one
    // by one: they leave in one pass, the rest keep their order, and every
    // chat, topic and folder loses exactly the ids read.
    void manyReadAtOnceLeaveTogether()
    {
        for (qint64 id = 101; id <= 130; ++id) {
            const MessagePtr message = id % 3 == 0
                ? mb::direct(id, {mb::selfId, mb::annId}, mb::annId, 300 + id, false)
                : mb::channel(id, general, mb::bobId, 300 + id, false, id % 3 == 1 ? "news" : "old");
            Q_EMIT m_hub->messageEvent(newMessage(message));
        }
        QList<qint64> before;
        for (const MessagePtr& message : m_holder->state().unreadMessages)
            before.append(message->id);
        QCOMPARE(before.size(), 33);
        // All but every fifth of the new ones, and general's 2 and 90.
        QList<qint64> read{2, 90};
        for (qint64 id = 101; id <= 130; ++id) {
            if (id % 5 != 0)
                read.append(id);
        }
        Q_EMIT m_hub->messageFlagsEvent(flag(UpdateMessageFlagsOp::add, MessageFlag::read, read));

        const MessengerState& state = m_holder->state();
        QList<qint64> left;
        for (const MessagePtr& message : state.unreadMessages)
            left.append(message->id);
        QList<qint64> expected = before;
        expected.removeIf([&read](qint64 id) { return read.contains(id); });
        QCOMPARE(left, expected);
        QCOMPARE(left, (QList<qint64>{3, 105, 110, 115, 120, 125, 130}));
        QCOMPARE(chatsText(state.chats), "1007:130[110,115,125,130] 2030:129[3,105,120] 1008:4[]m");
        QCOMPARE(topicsText(state),
                 "news:130:Bob Stone:message 130[115,130] old:128:Bob Stone:message 128[110,125]");
        QCOMPARE(foldersText(state), "3,105,110,115,120,125,130|3,105,120");
    }

    void aReadMarkAfterADeletionFlagsTheLoadedMessage()
    {
        // The first loaded row goes, and every row after it moves up one.
        send("delete 5");
        send("read 2");
        const QList<MessagePtr>& messages = m_holder->state().messages;
        const auto read = std::find_if(messages.cbegin(), messages.cend(), [](const MessagePtr& m) { return m->id == 2; });
        QVERIFY(read != messages.cend());
        QVERIFY((*read)->flags->contains(QStringLiteral("read")));
    }

    void deletingTheNewestMovesTheAnchor()
    {
        send("ann writes to random");
        QCOMPARE(m_holder->anchor(), qint64(10));
        send("delete 2");
        QCOMPARE(m_holder->anchor(), qint64(10));
        Q_EMIT m_hub->deleteMessageEvent(deletion(10));
        // The highest id still loaded, not one chat's latest.
        QCOMPARE(m_holder->anchor(), qint64(5));
    }

    void muteSurvivesTheNextFold()
    {
        send("mute general");
        QVERIFY(m_holder->state().subscribedChannels[0].isMuted);
        // A later build of chats from messages (an older page) keeps the flag.
        MessengerState state = m_holder->state();
        MessengerIndexes indexes;
        indexes.sync(MessengerState::initial(), state);
        ChatFold fold(state.chats, state.unreadMessages, indexes, state.subscribedChannels, mb::selfId);
        fold.fold({mb::channel(0, general, mb::annId, 10)});
        QVERIFY(fold.chats()[0].isMuted);
    }
};

QTEST_MAIN(TstMessengerEvents)
#include "tst_messenger_events.moc"
