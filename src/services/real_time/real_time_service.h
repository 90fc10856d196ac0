#pragma once

#include "domain/real_time_events/entities/event_entities.h"

#include <QObject>

// A single-connection event hub kept beside MultiPollingService. Nothing in
// the program feeds it: its listeners (the channel list holder) stay quiet.
class RealTimeService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void typingEvent(const TypingEventPtr& event);
    void messageEvent(const MessageEventPtr& event);
    void messageFlagsEvent(const UpdateMessageFlagsEventPtr& event);
    void reactionEvent(const ReactionEventPtr& event);
    void presenceEvent(const PresenceEventPtr& event);
    void deleteMessageEvent(const DeleteMessageEventPtr& event);
    void updateMessageEvent(const UpdateMessageEventPtr& event);
    void subscriptionEvent(const SubscriptionEventPtr& event);
};
