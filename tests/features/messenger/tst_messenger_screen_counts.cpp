#include "core/config/app_constants.h"
#include "features/messenger/messenger_screen.h"
#include "message_builders.h"
#include "stated_holder.h"

#include <QMetaProperty>
#include <QtTest>

namespace mb = message_builders;

namespace {

constexpr qint64 organization = 1;
constexpr qint64 general = 7;
constexpr qint64 randomChannel = 8;

// Ann's message in `channel`; `mention` adds the flag, `read` the other.
MessagePtr fromAnn(qint64 id, qint64 channel, bool mention, bool read)
{
    MessageEntity message = *mb::channel(id, channel, mb::annId, 100 + id, read);
    if (mention)
        message.flags->append(QStringLiteral("mentioned"));
    return std::make_shared<const MessageEntity>(message);
}

// Loaded: 1 (unread mention, general), 2 (read mention, general),
// 3 (plain unread, random), 4 (unread mention, random).
MessengerState loaded(QList<MessagePtr> messages)
{
    MessengerState state;
    UserEntity self;
    self.userId = mb::selfId;
    state.selfUser = self;
    state.subscribedChannels = {mb::subscription(general, "#111111", false),
                                mb::subscription(randomChannel, "#222222", false)};
    state.messages = messages;
    foldMessages(state, mb::selfId);
    return state;
}

MessengerState startState()
{
    return loaded({fromAnn(1, general, true, false), fromAnn(2, general, true, true),
                   fromAnn(3, randomChannel, false, false), fromAnn(4, randomChannel, true, false)});
}

template <typename T>
std::shared_ptr<T> stamped()
{
    auto entity = std::make_shared<T>();
    entity->organizationId = organization;
    return entity;
}

MessageEventPtr arrival(const MessagePtr& message)
{
    auto entity = stamped<MessageEventEntity>();
    entity->message = *message;
    entity->flags = message->flags.value_or(QList<QString>());
    return entity;
}

UpdateMessageFlagsEventPtr readMark(UpdateMessageFlagsOp op, QList<qint64> ids, bool all = false)
{
    auto entity = stamped<UpdateMessageFlagsEventEntity>();
    entity->op = op;
    entity->flag = MessageFlag::read;
    entity->messages = ids;
    entity->all = all;
    return entity;
}

// The values of the screen's properties that its stateChanged announces.
QVariantList announced(const MessengerScreen& screen)
{
    QVariantList values;
    const QMetaObject* meta = screen.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.notifySignal().name() == "stateChanged")
            values.append(property.read(&screen));
    }
    return values;
}

} // namespace

// The screen's count of unread mentions is the state's (unread loaded
// messages flagged "mentioned"), kept step by step as events change the
// loaded messages and counted afresh when a load replaces them.
class TestMessengerScreenCounts : public QObject {
    Q_OBJECT

    std::shared_ptr<MultiPollingService> m_hub;
    std::unique_ptr<StatedHolder> m_holder;

    void send(const QString& step)
    {
        MultiPollingService& hub = *m_hub;
        if (step == "mention arrives")
            Q_EMIT hub.messageEvent(arrival(fromAnn(10, general, true, false)));
        else if (step == "read mention arrives")
            Q_EMIT hub.messageEvent(arrival(fromAnn(11, general, true, true)));
        else if (step == "plain message arrives")
            Q_EMIT hub.messageEvent(arrival(fromAnn(12, general, false, false)));
        else if (step == "read 1")
            Q_EMIT hub.messageFlagsEvent(readMark(UpdateMessageFlagsOp::add, {1}));
        else if (step == "read 1 and 3")
            Q_EMIT hub.messageFlagsEvent(readMark(UpdateMessageFlagsOp::add, {1, 3}));
        else if (step == "unread 2")
            Q_EMIT hub.messageFlagsEvent(readMark(UpdateMessageFlagsOp::remove, {2}));
        else if (step == "read all")
            Q_EMIT hub.messageFlagsEvent(readMark(UpdateMessageFlagsOp::add, {}, true));
        else if (step.startsWith("delete ")) {
            auto deletion = stamped<DeleteMessageEventEntity>();
            deletion->messageId = step.section(' ', 1).toLongLong();
            Q_EMIT hub.deleteMessageEvent(deletion);
        } else if (step == "edit 1") {
            auto edit = stamped<UpdateMessageEventEntity>();
            edit->messageId = 1;
            edit->messageIds = {1};
            edit->hasContent = true;
            edit->renderedContent = edit->content = QStringLiteral("<p>edited</p>");
            Q_EMIT hub.updateMessageEvent(edit);
        } else if (step == "move 1 to random") {
            auto move = stamped<UpdateMessageEventEntity>();
            move->messageId = 1;
            move->messageIds = {1};
            move->streamId = general;
            move->newStreamId = randomChannel;
            move->propagateMode = QStringLiteral("change_one");
            move->origSubject = QStringLiteral("news");
            Q_EMIT hub.updateMessageEvent(move);
        } else if (step == "leave random") {
            auto left = stamped<SubscriptionEventEntity>();
            left->op = SubscriptionOp::remove;
            left->subscriptions = {mb::subscription(randomChannel, "#222222", false)};
            Q_EMIT hub.subscriptionEvent(left);
        } else if (step == "select general" || step == "select general news") {
            for (const ChatEntity& chat : m_holder->state().chats) {
                if (chat.channelId == general)
                    m_holder->selectChat(chat, step.endsWith("news") ? std::optional<QString>(QStringLiteral("news"))
                                                                     : std::nullopt);
            }
        } else if (step == "unselect") {
            m_holder->unselectChat();
        } else if (step == "open starred") {
            m_holder->openSection(OpenedSection::starredMessages);
        } else if (step == "reload") {
            // A load replaces the list: one unread mention and one read.
            m_holder->put(loaded({fromAnn(20, general, true, false), fromAnn(21, general, true, true)}));
        } else if (step == "sign out") {
            m_holder->put(MessengerState());
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

private Q_SLOTS:
    void init()
    {
        AppConstants::setSelectedOrganizationId(organization);
        m_hub = bareHub();
        m_holder = std::make_unique<StatedHolder>(m_hub);
        m_holder->put(startState());
    }

    void cleanup()
    {
        m_holder.reset();
        m_hub.reset();
        AppConstants::setSelectedOrganizationId(std::nullopt);
    }

    void countFollowsTheSteps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("count");
        QTest::newRow("loaded") << QStringList{} << 2;
        QTest::newRow("an unread mention arrives") << QStringList{"mention arrives"} << 3;
        QTest::newRow("a read mention arrives") << QStringList{"read mention arrives"} << 2;
        QTest::newRow("a plain message arrives") << QStringList{"plain message arrives"} << 2;
        QTest::newRow("a mention is read") << QStringList{"read 1"} << 1;
        QTest::newRow("a mention and a plain message read") << QStringList{"read 1 and 3"} << 1;
        QTest::newRow("a read twice counts once") << QStringList{"read 1", "read 1"} << 1;
        QTest::newRow("a read mention marked unread") << QStringList{"unread 2"} << 3;
        QTest::newRow("everything read") << QStringList{"mention arrives", "read all"} << 0;
        QTest::newRow("read all, then a mention") << QStringList{"read all", "mention arrives"} << 1;
        QTest::newRow("an unread mention deleted") << QStringList{"delete 1"} << 1;
        QTest::newRow("a read mention deleted") << QStringList{"delete 2"} << 2;
        QTest::newRow("a message not loaded deleted") << QStringList{"delete 99"} << 2;
        QTest::newRow("an edit keeps the flags") << QStringList{"edit 1"} << 2;
        QTest::newRow("a move keeps the flags") << QStringList{"move 1 to random"} << 2;
        QTest::newRow("leaving a channel drops its messages") << QStringList{"leave random"} << 1;
        QTest::newRow("moved into a channel, then left")
            << QStringList{"move 1 to random", "leave random"} << 0;
        QTest::newRow("a reload counts afresh") << QStringList{"mention arrives", "reload"} << 1;
        QTest::newRow("events after a reload") << QStringList{"reload", "mention arrives", "delete 20"} << 1;
        QTest::newRow("signed out") << QStringList{"mention arrives", "sign out"} << 0;
    }

    void countFollowsTheSteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, count);
        MessengerScreen screen;
        screen.setHolder(m_holder.get());
        for (const QString& step : steps) {
            send(step);
            // At every step the kept count is the one a full count gives.
            QCOMPARE(screen.mentionsUnreadCount(), m_holder->state().mentionsUnreadCount());
        }
        QCOMPARE(screen.mentionsUnreadCount(), count);
    }

    // Every row binds the screen's selection, so the screen tells QML of a
    // holder change only when a value it shows changed, and then always.
    void toldExactlyWhenAShownValueChanged_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("lastTold");
        QTest::newRow("a plain message") << QStringList{"plain message arrives"} << false;
        QTest::newRow("a read mention") << QStringList{"read mention arrives"} << false;
        QTest::newRow("an unread mention") << QStringList{"mention arrives"} << true;
        QTest::newRow("an edit") << QStringList{"edit 1"} << false;
        QTest::newRow("a move") << QStringList{"move 1 to random"} << false;
        QTest::newRow("a mention read") << QStringList{"read 1"} << true;
        QTest::newRow("a chat selected") << QStringList{"select general"} << true;
        QTest::newRow("the same chat again") << QStringList{"select general", "select general"} << false;
        QTest::newRow("its topic selected") << QStringList{"select general", "select general news"} << true;
        QTest::newRow("a message in the selected chat")
            << QStringList{"select general", "plain message arrives"} << false;
        QTest::newRow("the selected chat's mention read") << QStringList{"select general", "read 1"} << true;
        QTest::newRow("the selection cleared") << QStringList{"select general news", "unselect"} << true;
        QTest::newRow("a section opened") << QStringList{"open starred"} << true;
        QTest::newRow("a section opened over a chat") << QStringList{"select general", "open starred"} << true;
        QTest::newRow("a channel with a mention left") << QStringList{"select general", "leave random"} << true;
        QTest::newRow("a reload") << QStringList{"reload"} << true;
        QTest::newRow("signed out") << QStringList{"sign out"} << true;
    }

    void toldExactlyWhenAShownValueChanged()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, lastTold);
        MessengerScreen screen;
        screen.setHolder(m_holder.get());
        QSignalSpy told(&screen, &MessengerScreen::stateChanged);
        for (const QString& step : steps) {
            const QVariantList before = announced(screen);
            told.clear();
            send(step);
            QCOMPARE(told.count() > 0, announced(screen) != before);
        }
        QCOMPARE(told.count() > 0, lastTold);
    }
};

QTEST_GUILESS_MAIN(TestMessengerScreenCounts)
#include "tst_messenger_screen_counts.moc"
