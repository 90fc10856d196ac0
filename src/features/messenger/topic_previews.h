#pragma once

#include "domain/channels/entities/topic_entity.h"
#include "features/messenger/messenger_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

class MessengerIndexes;

// The sender and preview of the newest message of each topic a channel's
// topic load lists. A busy channel's topics are loaded again after every
// move in it, and most of them have not changed since the last load: a
// topic whose row still shows the same newest message keeps the sender and
// preview it shows, as long as the row has followed every event since a
// whole load (`kept`) and that message's content was never edited (an edit
// leaves topic rows as they are, and a load shows it). The rest is read
// from the loaded messages, and only what they lack is asked of the server.
class TopicPreviews {
public:
    // `shown`: the channel row's topics as the list shows them, if loaded;
    // `kept`: whether what they show may be kept; `edited`: the messages
    // whose content changed since the list loaded.
    TopicPreviews(const std::optional<QList<TopicEntity>>& shown, bool kept, const QSet<qint64>& edited,
                  const MessengerIndexes& indexes);

    // The newest messages to fetch: neither shown nor loaded.
    QList<qint64> missing(const QList<TopicEntity>& topics) const;
    // Fills every topic's sender and preview; one without any goes empty.
    void fill(QList<TopicEntity>& topics, const QList<MessagePtr>& loaded,
              const QHash<qint64, MessageEntity>& fetched) const;

private:
    // The row's topic of that name when it shows that newest message.
    const TopicEntity* shownWith(const TopicEntity& topic) const;

    QHash<QString, TopicEntity> m_shown;
    const QSet<qint64>& m_edited;
    const MessengerIndexes& m_indexes;
};
