/*
 * Keeps a copy of one chat, looked up by id in the messenger's list, and answers the menu's
 * questions from it. A new copy is taken only by load or when another messenger is set. Each
 * action checks its own guards, builds a task from that copy and passes it to run, which holds the
 * busy flag until the task ends and then signals the outcome.
 */
#include "features/messenger/view/row_menu_actions.h"

#include "core/errors/http_exception.h"
#include "core/utils/debug_inspection.h"
#include "core/utils/spawn_guarded.h"
#include "domain/common/entities/server_exception_entity.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/mute_cubit.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString sharedErrorText()
{
    return LocaleSettings::instance().currentTranslations()->text(QStringLiteral("error"));
}

} // namespace

RowMenuActions::RowMenuActions(QObject* parent) : QObject(parent) {}

RowMenuActions::~RowMenuActions() = default;

void RowMenuActions::setMessenger(MessengerCubit* messenger)
{
    if (m_messenger == messenger)
        return;
    m_messenger = messenger;
    takeSnapshot();
}

void RowMenuActions::setMute(MuteCubit* mute)
{
    if (m_mute == mute)
        return;
    m_mute = mute;
    Q_EMIT chatChanged();
}

void RowMenuActions::load(double chatId, const QString& topicName)
{
    m_chatId = qint64(chatId);
    m_topicName = topicName;
    takeSnapshot();
}

void RowMenuActions::takeSnapshot()
{
    // Cleared first, so an id that is not in the list leaves no chat: the flags then read false
    // and the actions return at their guards.
    m_chat.reset();
    if (m_messenger) {
        for (const ChatEntity& chat : m_messenger->state().chats) {
            if (chat.chatId == m_chatId) {
                m_chat = chat;
                break;
            }
        }
    }
    Q_EMIT chatChanged();
}

// A topic missing from the copied list counts as not muted, so toggleTopicMute would mute it.
bool RowMenuActions::topicMuted() const
{
    if (!m_chat || !m_chat->topics)
        return false;
    for (const TopicEntity& topic : *m_chat->topics) {
        if (topic.topicName == m_topicName)
            return topic.visibilityPolicy == TopicVisibilityPolicy::muted;
    }
    return false;
}

// Rethrows the error to sort it by type. The pointer must not be null, which run ensures by
// calling this only after a catch.
std::optional<QString> RowMenuActions::failureText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServerExceptionEntity& refusal) {
        return refusal.msg.isEmpty() ? sharedErrorText() : refusal.msg;
    } catch (const HttpException& failure) {
        // A body that is not a JSON object, or whose "msg" is not a string, gives the shared text:
        // {"msg":"No access"} shows "No access", {"msg":5} does not.
        const QJsonDocument body = QJsonDocument::fromJson(failure.body());
        const QJsonValue msg = body.isObject() ? body.object().value(QStringLiteral("msg")) : QJsonValue();
        return msg.isString() ? msg.toString() : sharedErrorText();
    } catch (...) {
        return std::nullopt;
    }
}

void RowMenuActions::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void RowMenuActions::run(QCoro::Task<void> task, const QString& where)
{
    setBusy(true);
    QPointer<RowMenuActions> self(this);
    // The lambda captures nothing and takes all it needs as parameters: those are kept in the
    // coroutine's frame, while captures would die with the lambda when run returns.
    auto guarded = [](QCoro::Task<void> inner, QPointer<RowMenuActions> self, QString where) -> QCoro::Task<void> {
        std::exception_ptr error;
        try {
            co_await std::move(inner);
        } catch (...) {
            error = std::current_exception();
        }
        // The menu may have been destroyed during the wait; then nobody is left to signal.
        if (!self)
            co_return;
        // Cleared before the signals, so a handler of failed or finished can start the next
        // action.
        self->setBusy(false);
        if (error) {
            const std::optional<QString> text = failureText(error);
            if (text)
                Q_EMIT self->failed(*text);
            else
                DebugInspection::report(where, error);
        }
        Q_EMIT self->finished();
    };
    spawnGuarded(guarded(std::move(task), self, where), where);
}

void RowMenuActions::toggleChannelMute()
{
    if (m_busy || !m_mute || !isChannel())
        return;
    run(isMuted() ? m_mute->unmuteChannel(*m_chat) : m_mute->muteChannel(*m_chat),
        QStringLiteral("RowMenuActions.toggleChannelMute"));
}

void RowMenuActions::toggleTopicMute()
{
    if (m_busy || !m_mute || !isChannel() || m_topicName.isEmpty())
        return;
    // isChannel has already checked that both the chat and its channel id are there.
    const qint64 streamId = *m_chat->channelId;
    run(topicMuted() ? m_mute->unmuteTopic(streamId, m_topicName) : m_mute->muteTopic(streamId, m_topicName),
        QStringLiteral("RowMenuActions.toggleTopicMute"));
}

void RowMenuActions::readAll()
{
    if (m_busy || !m_messenger || !m_chat)
        return;
    std::optional<QString> topic;
    if (!m_topicName.isEmpty())
        topic = m_topicName;
    run(m_messenger->readAllMessages(m_chatId, topic), QStringLiteral("RowMenuActions.readAll"));
}
