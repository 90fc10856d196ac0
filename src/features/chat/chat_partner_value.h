#pragma once

#include <QObject>
#include <QString>

struct ChatState;

// The one user a direct conversation's header shows: the partner, or the
// own user in the conversation with oneself; `present` is false while the
// users load and in a group conversation.
struct ChatPartnerValue {
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(double userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString fullName MEMBER fullName CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(bool isBot MEMBER isBot CONSTANT)
    Q_PROPERTY(bool isOwn MEMBER isOwn CONSTANT)
    Q_PROPERTY(bool isOnline MEMBER isOnline CONSTANT)
    // The presence's moment, seconds since the epoch.
    Q_PROPERTY(double lastSeen MEMBER lastSeen CONSTANT)
    Q_PROPERTY(bool isTyping MEMBER isTyping CONSTANT)
public:
    static ChatPartnerValue from(const ChatState& state);

    bool present = false;
    double userId = -1;
    QString fullName;
    QString avatarUrl;
    bool isBot = false;
    bool isOwn = false;
    bool isOnline = false;
    double lastSeen = 0;
    bool isTyping = false;

    bool operator==(const ChatPartnerValue&) const = default;
};
