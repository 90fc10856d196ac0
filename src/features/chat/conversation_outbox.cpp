/*
 * Keeps sent messages in sending order, each paired with a local echo to show until the entry is
 * taken out. add() builds request and echo under one fresh local id, and find(), take() and
 * markFailed() use that id to reach the entry again. echoes() filters the entries for display,
 * while findSent() looks for the server's copy in a page the caller has fetched. Nothing here
 * talks to the server.
 */
#include "features/chat/conversation_outbox.h"

#include <QUuid>
#include <algorithm>

const ConversationOutbox::Entry& ConversationOutbox::add(OrganizationRef organization, SendMessageRequestEntity request,
                                                         QList<MessageNarrowEntity> narrow, qint64 ownUserId,
                                                         qint64 newestKnownId, const QDateTime& now)
{
    const QString localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.localId = localId;
    MessageEntity echo;
    // The first echo gets -1, the next -2 and so on; an id is not reused after its entry is taken.
    echo.id = m_nextEchoId--;
    echo.localId = localId;
    echo.delivery = MessageEntity::Delivery::sending;
    echo.senderId = ownUserId;
    echo.content = echoContent(request.content);
    echo.timestamp = now.toSecsSinceEpoch();
    echo.flags = QList<QString>{QStringLiteral("read")};
    if (request.type == SendMessageType::stream) {
        echo.type = MessageType::stream;
        echo.streamId = request.streamId;
        echo.subject = request.topicName.value_or(QString());
    } else {
        // The row reads a direct message's recipients: the ids it went to.
        echo.type = MessageType::private_;
        DirectMessageRecipients recipients;
        for (const qint64 userId : request.to)
            recipients.recipients.append(RecipientEntity{userId, QString(), QString()});
        echo.displayRecipient = recipients;
    }
    // The entries live in a vector, so the returned reference, like the pointer from find(), holds
    // only until the next add() or take().
    m_entries.push_back(Entry{std::move(organization), std::move(request), std::move(narrow), std::move(echo),
                              newestKnownId});
    return m_entries.back();
}

const ConversationOutbox::Entry* ConversationOutbox::find(const QString& localId) const
{
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                 [&](const Entry& entry) { return entry.echo.localId == localId; });
    return it == m_entries.cend() ? nullptr : &*it;
}

std::optional<ConversationOutbox::Entry> ConversationOutbox::take(const QString& localId)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& entry) { return entry.echo.localId == localId; });
    if (it == m_entries.end())
        return std::nullopt;
    // Moved out before the erase, which would destroy the entry in place.
    Entry taken = std::move(*it);
    m_entries.erase(it);
    return taken;
}

bool ConversationOutbox::markFailed(const QString& localId)
{
    for (Entry& entry : m_entries) {
        // Only an entry still sending can fail, so a second call for the same id returns false.
        if (entry.echo.localId == localId && entry.echo.delivery == MessageEntity::Delivery::sending) {
            entry.echo.delivery = MessageEntity::Delivery::failed;
            return true;
        }
    }
    return false;
}

QList<MessageEntity> ConversationOutbox::echoes(const OrganizationRef& organization,
                                                const std::function<bool(const SendMessageRequestEntity&)>& shows) const
{
    QList<MessageEntity> shown;
    for (const Entry& entry : m_entries) {
        if (entry.organization == organization && shows(entry.request))
            shown.append(entry.echo);
    }
    return shown;
}

std::optional<MessageEntity> ConversationOutbox::findSent(const Entry& entry, const QList<MessageEntity>& rawPage)
{
    const QString sent = entry.request.content.trimmed();
    // Searched from the back, so the last match in the page wins: with newestKnownId 100 and equal
    // own texts at 99, 101 and 103, in that order, the result is 103, and 99 could never match.
    for (auto message = rawPage.crbegin(); message != rawPage.crend(); ++message) {
        if (message->senderId == entry.echo.senderId && message->id > entry.newestKnownId
            && message->content.trimmed() == sent)
            return *message;
    }
    return std::nullopt;
}

QString ConversationOutbox::echoContent(const QString& markdown)
{
    // Escaping comes first, or the added break tags would be escaped too: "a<b", a line break and
    // "c" become "<p>a&lt;b<br>c</p>".
    QString escaped = markdown.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p>") + escaped + QStringLiteral("</p>");
}
