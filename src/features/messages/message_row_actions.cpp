#include "features/messages/message_row_actions.h"

#include "core/config/app_constants.h"
#include "core/errors/http_exception.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "core/widgets/emoji/emoji_code.h"
#include "core/widgets/message/link_router.h"
#include "features/call/call_cubit.h"
#include "features/download_files/download_files_cubit.h"
#include "features/messenger/messenger_cubit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString serverMessage(const HttpException& error)
{
    const QJsonDocument body = QJsonDocument::fromJson(error.body());
    const QJsonValue msg = body.isObject() ? body.object().value(QStringLiteral("msg")) : QJsonValue();
    return msg.isString() ? msg.toString() : QString();
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The call's title: the channel, else every recipient of the direct message.
QString callTitle(const MessageEntity& message)
{
    if (message.type == MessageType::stream)
        return message.displayRecipient.streamName();
    QStringList names;
    for (const RecipientEntity& recipient : message.displayRecipient.recipients())
        names << recipient.fullName;
    return names.join(QStringLiteral(", "));
}

} // namespace

MessageRowActions::MessageRowActions(QObject* parent) : QObject(parent) {}

void MessageRowActions::setModel(MessageListModel* model)
{
    if (model == m_model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

const MessageEntity* MessageRowActions::messageOf(double messageId) const
{
    if (!m_model)
        return nullptr;
    const MessageListRow* row = m_model->rowOf(qint64(messageId));
    return row ? &row->message : nullptr;
}

std::function<void(std::exception_ptr)> MessageRowActions::reportHttpFailure()
{
    QPointer<MessageRowActions> self(this);
    return [self](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const HttpException& http) {
            if (self)
                Q_EMIT self->failed(serverMessage(http));
        } catch (...) {
            // Not the server's refusal: a fault of ours, for the log.
            DebugInspection::report(QStringLiteral("MessageRowActions"), std::current_exception());
        }
    };
}

void MessageRowActions::addReaction(double messageId, const QString& emojiName)
{
    if (m_messagesCubit)
        spawnGuarded(m_messagesCubit->addEmojiReaction(qint64(messageId), emojiName),
                     QStringLiteral("addEmojiReaction"), reportHttpFailure());
}

void MessageRowActions::toggleReaction(double messageId, const QString& emojiName, bool mine)
{
    if (!m_messagesCubit)
        return;
    if (mine)
        spawnGuarded(m_messagesCubit->removeEmojiReaction(qint64(messageId), emojiName),
                     QStringLiteral("removeEmojiReaction"));
    else
        spawnGuarded(m_messagesCubit->addEmojiReaction(qint64(messageId), emojiName),
                     QStringLiteral("addEmojiReaction"));
}

void MessageRowActions::deleteMessage(double messageId)
{
    if (m_messagesCubit)
        spawnGuarded(m_messagesCubit->deleteMessage(qint64(messageId)), QStringLiteral("deleteMessage"),
                     reportHttpFailure());
}

void MessageRowActions::toggleStar(double messageId, bool starred)
{
    if (!m_messagesCubit)
        return;
    spawnGuarded(starred ? m_messagesCubit->removeStarredFlag(qint64(messageId))
                         : m_messagesCubit->addStarredFlag(qint64(messageId)),
                 QStringLiteral("toggleStar"));
}

void MessageRowActions::copy(double messageId)
{
    if (!m_messagesCubit)
        return;
    QPointer<MessagesCubit> cubit = m_messagesCubit;
    spawnGuarded(
        [](QPointer<MessagesCubit> cubit, qint64 id) -> QCoro::Task<void> {
            const MessageEntity message = co_await cubit->getMessageById(id);
            if (auto* clipboard = QGuiApplication::clipboard())
                clipboard->setText(message.content);
        }(cubit, qint64(messageId)),
        QStringLiteral("copyMessage"));
}

void MessageRowActions::select(double messageId)
{
    if (const MessageEntity* message = messageOf(messageId); message && m_selection)
        m_selection->setSelectMode(true, *message);
}

void MessageRowActions::toggleSelection(double messageId)
{
    if (const MessageEntity* message = messageOf(messageId); message && m_selection)
        m_selection->toggleMessageSelection(*message);
}

void MessageRowActions::reply(double messageId, const QString& selectedText)
{
    if (m_selection && m_selection->isSelectMode())
        return;
    Q_EMIT quoteRequested(messageId, selectedText);
}

void MessageRowActions::edit(double messageId)
{
    if (const MessageEntity* message = messageOf(messageId))
        Q_EMIT editRequested(messageId, message->content);
}

void MessageRowActions::forward(double messageId, const QString& selectedText)
{
    Q_EMIT forwardRequested(messageId, selectedText);
}

QUrl MessageRowActions::meetingLink(const QString& content, const QString& baseUrl)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    auto it = href.globalMatch(content);
    while (it.hasNext()) {
        const QString text = it.next().captured(1).trimmed().replace(QLatin1String("&amp;"), QLatin1String("&"));
        QUrl url(text);
        if (url.isRelative() && !baseUrl.isEmpty())
            url = QUrl(baseUrl + QLatin1Char('/')).resolved(url);
        if (isWebUrl(url))
            return url;
    }
    return {};
}

bool MessageRowActions::isMeetingOrigin(const QUrl& link, const QString& meetingUrl)
{
    const QUrl origin(meetingUrl.trimmed());
    if (!isWebUrl(origin) || !isWebUrl(link))
        return false;
    const auto port = [](const QUrl& url) { return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80); };
    return link.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0
        && link.host().compare(origin.host(), Qt::CaseInsensitive) == 0 && port(link) == port(origin);
}

void MessageRowActions::joinCall(double messageId, bool narrowLayout)
{
    const MessageEntity* message = messageOf(messageId);
    if (!message)
        return;
    const QUrl link = meetingLink(message->content, AppConstants::baseUrl());
    if (link.isEmpty())
        return;
    const QString text = link.toString(QUrl::FullyEncoded);
    if (!isMeetingOrigin(link, m_meetingUrl)) {
        Q_EMIT externalLinkRequested(text, false);
        return;
    }
    if (narrowLayout) {
        Q_EMIT callPageRequested(text);
        return;
    }
    if (m_callCubit)
        m_callCubit->openCall(callTitle(*message), text);
}

void MessageRowActions::openLink(const QString& link)
{
    const LinkRouter::Decision decision = LinkRouter::decide(link, AppConstants::baseUrl());
    switch (decision.kind) {
    case LinkRouter::Decision::Kind::Download:
        if (m_downloads)
            m_downloads->download(decision.downloadPath);
        break;
    case LinkRouter::Decision::Kind::UserCard:
        Q_EMIT userCardRequested(double(decision.userId));
        break;
    case LinkRouter::Decision::Kind::Launch:
        Q_EMIT externalLinkRequested(decision.url.toString(QUrl::FullyEncoded), decision.askFirst);
        break;
    case LinkRouter::Decision::Kind::Nothing:
        break;
    }
}

QStringList MessageRowActions::quickReactionNames()
{
    QStringList names;
    for (const UnicodeEmojiDisplay& emoji : AppConstants::popularEmojis())
        names << QString(emoji.emojiName).remove(QLatin1Char(':'));
    return names;
}

QStringList MessageRowActions::quickReactionEmoji()
{
    QStringList characters;
    for (const UnicodeEmojiDisplay& emoji : AppConstants::popularEmojis())
        characters << emojiCharacter(emoji.emojiCode);
    return characters;
}

void MessageRowActions::openTopic(double messageId)
{
    if (const MessageEntity* message = messageOf(messageId); message && m_messenger)
        m_messenger->openChatFromMessage(*message);
}

void MessageRowActions::sendAgain(double messageId)
{
    const MessageEntity* message = messageOf(messageId);
    if (!message || message->delivery != MessageEntity::Delivery::failed || !m_model)
        return;
    if (ConversationSource* conversation = m_model->conversation())
        conversation->sendAgain(message->localId);
}
