#include "features/channels/channels_cubit.h"
#include "services/real_time/real_time_service.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

enum class Event { ChannelMessage, ReadChannelMessage, DirectMessage, UnknownChannel, UnknownTopic, Read, Starred,
                   ReadRemoved, Delete, DeleteUnknownTopic, Mute, MuteUnknown, Color };

// Channel 1 "general" with the topics "a" (unread 10) and "b" (unread 11),
// channel 2 "random" without topics (unread 20); message 10 unread.
ChannelsState seeded()
{
    ChannelEntity general = ChannelEntity::fake(1, QStringLiteral("general"));
    TopicEntity a = TopicEntity::newTopic(QStringLiteral("a"));
    a.unreadMessages = {10};
    TopicEntity b = TopicEntity::newTopic(QStringLiteral("b"));
    b.unreadMessages = {11};
    general.topics = {a, b};
    general.unreadMessages = {10, 11};
    ChannelEntity random = ChannelEntity::fake(2, QStringLiteral("random"));
    random.topics = {};
    random.unreadMessages = {20};
    MessageEntity unread;
    unread.id = 10;
    unread.streamId = 1;
    unread.subject = QStringLiteral("a");
    return ChannelsState{{general, random}, {unread}};
}

MessageEventPtr message(MessageType type, std::optional<qint64> stream, QString topic, bool read = false)
{
    auto event = std::make_shared<MessageEventEntity>();
    event->message.id = 30;
    event->message.type = type;
    event->message.streamId = stream;
    event->message.subject = std::move(topic);
    if (read)
        event->message.flags = QList<QString>{QStringLiteral("read")};
    return event;
}

UpdateMessageFlagsEventPtr flags(UpdateMessageFlagsOp op, MessageFlag flag)
{
    auto event = std::make_shared<UpdateMessageFlagsEventEntity>();
    event->op = op;
    event->flag = flag;
    event->messages = {10, 20, 99};
    return event;
}

DeleteMessageEventPtr deletion(std::optional<QString> topic)
{
    auto event = std::make_shared<DeleteMessageEventEntity>();
    event->messageId = 11;
    event->streamId = 1;
    event->topic = std::move(topic);
    return event;
}

SubscriptionEventPtr subscription(qint64 streamId, SubscriptionProperty property, SubscriptionValue value)
{
    auto event = std::make_shared<SubscriptionEventEntity>();
    event->op = SubscriptionOp::update;
    event->streamId = streamId;
    event->property = property;
    event->value = std::move(value);
    return event;
}

void send(RealTimeService& service, Event event)
{
    switch (event) {
    case Event::ChannelMessage: Q_EMIT service.messageEvent(message(MessageType::stream, 1, "b")); break;
    case Event::ReadChannelMessage: Q_EMIT service.messageEvent(message(MessageType::stream, 1, "b", true)); break;
    case Event::DirectMessage: Q_EMIT service.messageEvent(message(MessageType::private_, std::nullopt, "")); break;
    case Event::UnknownChannel: Q_EMIT service.messageEvent(message(MessageType::stream, 7, "b")); break;
    case Event::UnknownTopic: Q_EMIT service.messageEvent(message(MessageType::stream, 1, "zzz")); break;
    case Event::Read: Q_EMIT service.messageFlagsEvent(flags(UpdateMessageFlagsOp::add, MessageFlag::read)); break;
    case Event::Starred:
        Q_EMIT service.messageFlagsEvent(flags(UpdateMessageFlagsOp::add, MessageFlag::starred));
        break;
    case Event::ReadRemoved:
        Q_EMIT service.messageFlagsEvent(flags(UpdateMessageFlagsOp::remove, MessageFlag::read));
        break;
    case Event::Delete: Q_EMIT service.deleteMessageEvent(deletion(QStringLiteral("b"))); break;
    case Event::DeleteUnknownTopic: Q_EMIT service.deleteMessageEvent(deletion(QStringLiteral("zzz"))); break;
    case Event::Mute:
        Q_EMIT service.subscriptionEvent(subscription(1, SubscriptionProperty::isMuted, true));
        break;
    case Event::MuteUnknown:
        Q_EMIT service.subscriptionEvent(subscription(7, SubscriptionProperty::isMuted, true));
        break;
    case Event::Color:
        Q_EMIT service.subscriptionEvent(subscription(1, SubscriptionProperty::color, QStringLiteral("#ff0000")));
        break;
    }
}

// "general: 10 11 | a: 10 | b: 11 ; random: 20 ; unread: 10" for comparison.
QString describe(const ChannelsState& state)
{
    QStringList channels;
    for (const ChannelEntity& channel : state.channels) {
        QStringList ids;
        for (qint64 id : channel.unreadMessages)
            ids << QString::number(id);
        QString text = channel.name + (channel.isMuted ? " (muted)" : "") + ": " + ids.join(' ');
        for (const TopicEntity& topic : channel.topics) {
            QStringList topicIds;
            for (qint64 id : topic.unreadMessages)
                topicIds << QString::number(id);
            text += " | " + topic.topicName + ": " + topicIds.join(' ');
        }
        channels << text;
    }
    QStringList unread;
    for (const MessageEntity& m : state.unreadMessages)
        unread << QString::number(m.id);
    return channels.join(" ; ") + " ; unread: " + unread.join(' ');
}

} // namespace

Q_DECLARE_METATYPE(Event)

class TestChannelsCubit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void events_data()
    {
        QTest::addColumn<Event>("event");
        QTest::addColumn<int>("emissions");
        QTest::addColumn<QString>("after");
        const QString unchanged = "general: 10 11 | a: 10 | b: 11 ; random: 20 ; unread: 10";
        QTest::newRow("unread channel message with its topic")
            << Event::ChannelMessage << 1 << "general: 10 11 30 | a: 10 | b: 11 30 ; random: 20 ; unread: 10 30";
        QTest::newRow("read channel message") << Event::ReadChannelMessage << 1 << unchanged;
        QTest::newRow("direct message emits unchanged lists") << Event::DirectMessage << 1 << unchanged;
        QTest::newRow("unknown channel") << Event::UnknownChannel << 0 << unchanged;
        QTest::newRow("unknown topic") << Event::UnknownTopic << 0 << unchanged;
        QTest::newRow("read flag added") << Event::Read << 1 << "general: 11 | a:  | b: 11 ; random:  ; unread: ";
        QTest::newRow("starred flag") << Event::Starred << 0 << unchanged;
        QTest::newRow("read flag removed") << Event::ReadRemoved << 0 << unchanged;
        QTest::newRow("deletion") << Event::Delete << 1 << "general: 10 | a: 10 | b:  ; random: 20 ; unread: 10";
        QTest::newRow("deletion in an unknown topic") << Event::DeleteUnknownTopic << 0 << unchanged;
        QTest::newRow("mute: changed, then sorted")
            << Event::Mute << 2 << "random: 20 ; general (muted): 10 11 | a: 10 | b: 11 ; unread: 10";
        QTest::newRow("mute of an unknown channel") << Event::MuteUnknown << 0 << unchanged;
        QTest::newRow("another property") << Event::Color << 0 << unchanged;
    }
    void events()
    {
        QFETCH(Event, event);
        QFETCH(int, emissions);
        QFETCH(QString, after);
        auto service = std::make_shared<RealTimeService>();
        ChannelsCubit cubit(service, seeded());
        QStringList seen;
        connect(&cubit, &CubitBase::stateChanged, &cubit, [&] { seen << describe(cubit.state()); });
        send(*service, event);
        QCOMPARE(seen.size(), emissions);
        QCOMPARE(describe(cubit.state()), after);
        if (event == Event::Mute)
            QCOMPARE(seen.first(), QStringLiteral("general (muted): 10 11 | a: 10 | b: 11 ; random: 20 ; unread: 10"));
    }

    void theSortKeepsEachGroupsOrder()
    {
        auto service = std::make_shared<RealTimeService>();
        ChannelsState state;
        for (qint64 id = 1; id <= 5; ++id)
            state.channels << ChannelEntity::fake(id, QStringLiteral("c%1").arg(id), {}, {}, QList<TopicEntity>{},
                                                  OrderedIdSet{}, id == 2 || id == 4);
        ChannelsCubit cubit(service, state);
        Q_EMIT service->subscriptionEvent(subscription(3, SubscriptionProperty::isMuted, true));
        QList<qint64> order;
        for (const ChannelEntity& c : cubit.state().channels)
            order << c.streamId;
        QCOMPARE(order, (QList<qint64>{1, 5, 2, 3, 4}));
        // A text value is not true: unmuted again.
        Q_EMIT service->subscriptionEvent(subscription(2, SubscriptionProperty::isMuted, QStringLiteral("true")));
        order.clear();
        for (const ChannelEntity& c : cubit.state().channels)
            order << c.streamId;
        QCOMPARE(order, (QList<qint64>{1, 5, 2, 3, 4}));
        QVERIFY(!cubit.state().channels[2].isMuted);
    }

    void closedHolderHearsNothing()
    {
        auto service = std::make_shared<RealTimeService>();
        ChannelsCubit cubit(service, seeded());
        QSignalSpy changes(&cubit, &CubitBase::stateChanged);
        cubit.close();
        send(*service, Event::ChannelMessage);
        QCOMPARE(changes.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestChannelsCubit)
#include "tst_channels_cubit.moc"
