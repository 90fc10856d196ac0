/*
 * Holds a history position as a kind plus an id that is present only for customId.
 */
#pragma once

#include <QString>
#include <optional>

// Where a history window starts.
class MessageAnchor {
public:
    enum class Kind { newest, oldest, firstUnread, customId };

    static MessageAnchor newest() { return MessageAnchor(Kind::newest, std::nullopt); }
    static MessageAnchor oldest() { return MessageAnchor(Kind::oldest, std::nullopt); }
    static MessageAnchor firstUnread() { return MessageAnchor(Kind::firstUnread, std::nullopt); }
    static MessageAnchor id(qint64 messageId) { return MessageAnchor(Kind::customId, messageId); }

    Kind kind() const { return m_kind; }
    std::optional<qint64> messageId() const { return m_messageId; }

    // "newest", "oldest", "first_unread" or the id in decimal.
    QString toJson() const;

    bool operator==(const MessageAnchor&) const = default;

private:
    // Private, so that anchors come from the factories above, which keep kind and id in step. A
    // new factory must pass an id exactly when the kind is customId.
    MessageAnchor(Kind kind, std::optional<qint64> messageId) : m_kind(kind), m_messageId(messageId) {}

    Kind m_kind;
    std::optional<qint64> m_messageId;
};
