#pragma once

#include "domain/messages/entities/message_narrow_entity.h"

#include <QList>
#include <QString>

// What sets one activity list apart from the others: its narrow, which live
// events it follows and whether its rows show the topic.
struct ActivityListKind {
    enum class Live { none, starredFlags, mentions };

    QString name;
    QList<MessageNarrowEntity> terms;
    // The narrow also names the own user as the sender.
    bool narrowsBySender = false;
    Live live = Live::none;
    bool showsTopic = false;

    QList<MessageNarrowEntity> narrow(qint64 ownUserId) const;

    static ActivityListKind starred();
    static ActivityListKind mentions();
    static ActivityListKind reactions();
};
