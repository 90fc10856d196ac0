#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DevServer;

namespace devserver {

// A lived-in organization for trying the client against the devserver: a
// handful of colleagues (English and Russian names), three channels with
// topics, direct and group chats with a few days of history, unread,
// starred and mentioned messages, reactions, an image and a file upload,
// drafts, two folders with a pinned chat, and the services catalogue. It is
// written through the stores the endpoints use, so everything it seeds is
// served exactly as if it had been posted.
class DemoOrganization {
public:
    struct Person {
        qint64 id = 0;
        bool speaksRussian = false;
    };
    struct ChannelTopics {
        qint64 streamId = 0;
        QStringList topics;
    };

    // Seeds `server`: the demo account (kept when it exists) and everything
    // around it. Call once, before the server takes requests.
    static DemoOrganization seed(DevServer& server, const QString& email, const QString& password);

    qint64 demoUserId() const { return m_demoUserId; }
    // Everyone but the demo user.
    const QList<Person>& colleagues() const { return m_colleagues; }
    const QList<ChannelTopics>& channels() const { return m_channels; }

private:
    qint64 m_demoUserId = 0;
    QList<Person> m_colleagues;
    QList<ChannelTopics> m_channels;
};

} // namespace devserver
