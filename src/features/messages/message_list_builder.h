#pragma once

#include "features/messages/message_list_row.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

// Works out the message list's rows from the loaded messages (oldest first,
// as the holders keep them): newest first, each with its place in a run, its
// day and selection marks and the separator above it. New or edited
// messages get a new body, converted when a row first shows it, against the
// organization the rows were made for. The first unread message is found once
// per conversation and then kept by id, so its marker stays on it while
// messages arrive; found on the oldest loaded row, it is only known to be the
// first of those loaded, and moves up to older unread messages of others as
// their pages come. The marker counts the conversation's unread messages:
// the loaded ones, or what the chat list knows when that is more.
//
// build() works out every row; a model that knows which messages an update
// touched asks for just those rows and their neighbours through rowAt(),
// after telling the builder what left (forget) and how the unread count moved.
class MessageListBuilder {
public:
    using Converter = std::function<MessageDocument(qint64 messageId, const QString& content, const QString& baseUrl)>;

    explicit MessageListBuilder(Converter converter);

    // -1: no row counts as own.
    void setMyUserId(qint64 id) { m_myUserId = id; }
    qint64 myUserId() const { return m_myUserId; }
    void setSelectedIds(QSet<qint64> ids) { m_selectedIds = std::move(ids); }
    const QSet<qint64>& selectedIds() const { return m_selectedIds; }
    // The organization's address the next rows' bodies link against.
    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    // Forgets the first unread message: the next build finds it anew.
    void startConversation();

    QList<MessageListRow> build(const QList<MessageEntity>& oldestFirst);

    // A row's neighbour in the list: its message and local day.
    struct Neighbour {
        const MessageEntity* message = nullptr;
        int day = 0;
    };
    // The row of `message` between its newer and older neighbours (absent at
    // either end), with a new body if it is new or edited.
    MessageListRow rowAt(const MessageEntity& message, int day, Neighbour newer, Neighbour older);
    // The same row with its body taken from `body` (a message known unedited).
    MessageListRow rowAt(const MessageEntity& message, int day, Neighbour newer, Neighbour older,
                         std::shared_ptr<const LazyMessageDocument> body) const;
    // A message left the list: its body goes with it.
    void forget(qint64 messageId) { m_bodies.remove(messageId); }
    // Whether a message of this id has a row (and so a body) now.
    bool holds(qint64 messageId) const { return m_bodies.contains(messageId); }
    // Unread messages came or went without a build.
    void addUnread(int delta) { m_unreadCount += delta; }
    // The conversation's unread count as the chat list knows it (also of
    // messages not loaded); 0 when unknown.
    void setKnownUnread(int count) { m_knownUnread = count; }
    // The count the marker shows.
    int markerCount() const { return std::max(m_unreadCount, m_knownUnread); }
    // Moves a first unread message found on the oldest loaded row up to the
    // oldest of the unread messages of others now loaded right above it;
    // true when it moved.
    bool refineFirstUnread(const QList<MessageEntity>& oldestFirst);

    std::optional<qint64> firstUnreadId() const { return m_firstUnreadId; }
    // How many bodies were converted so far.
    qint64 conversions() const { return *m_conversions; }
    // No message id appeared twice in the last build.
    bool idsUnique() const { return m_idsUnique; }

    // The index (newest first) of the oldest loaded unread message of
    // another sender whose older neighbour is missing, own or read.
    static std::optional<qsizetype> findFirstUnreadIndex(const QList<MessageEntity>& newestFirst, qint64 myUserId);
    static MessageUIOrder orderAt(const QList<MessageEntity>& newestFirst, qsizetype index);
    // The place in a run between the newer and older neighbours' senders.
    static MessageUIOrder orderBetween(qint64 sender, const MessageEntity* newer, const MessageEntity* older);
    // year * 10000 + month * 100 + day of the local date, worked out once per
    // local day met: a page's messages fall on few days, and each conversion
    // to local time asks the time zone.
    int dayOf(qint64 timestamp);

private:
    std::shared_ptr<const LazyMessageDocument> bodyOf(const MessageEntity& message);

    // Shared with the bodies made, which may outlive the builder.
    std::shared_ptr<const Converter> m_converter;
    QString m_baseUrl;
    qint64 m_myUserId = -1;
    QSet<qint64> m_selectedIds;
    bool m_firstUnreadKnown = false;
    std::optional<qint64> m_firstUnreadId;
    // The first unread message was the oldest loaded one when last looked at.
    bool m_firstUnreadAtEdge = false;
    int m_unreadCount = 0;
    int m_knownUnread = 0;
    bool m_idsUnique = true;
    struct CachedBody {
        QString content;
        std::shared_ptr<const LazyMessageDocument> body;
    };
    QHash<qint64, CachedBody> m_bodies;
    std::shared_ptr<qint64> m_conversions = std::make_shared<qint64>(0);
    // The local day last worked out: its key and its span in epoch seconds.
    int m_dayKey = 0;
    qint64 m_dayStart = 0;
    qint64 m_dayEnd = 0;
};
