/*
 * Runs the creation of a channel as one coroutine started by submit(): create it, let the chat
 * list take it in, then announce its id. The three objects it works with are set from outside and
 * held weakly, so each may be missing or vanish while a request is under way.
 */
#include "features/messenger/view/create_channel_actions.h"

#include "core/utils/spawn_guarded.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/view/create_chat_checks.h"
#include "features/messenger/view/user_picker.h"
#include "features/messenger/view/user_picker_model.h"

CreateChannelActions::CreateChannelActions(QObject* parent) : QObject(parent) {}

CreateChannelActions::~CreateChannelActions() = default;

void CreateChannelActions::setCreateChat(CreateChatCubit* holder)
{
    m_createChat = holder;
    Q_EMIT changed();
}

void CreateChannelActions::setMessenger(MessengerCubit* holder)
{
    m_messenger = holder;
    Q_EMIT changed();
}

void CreateChannelActions::setPicker(UserPickerModel* picker)
{
    m_picker = picker;
    Q_EMIT changed();
}

void CreateChannelActions::submit(const QString& name, const QString& description, bool announce, bool inviteOnly,
                                  double ownUserId)
{
    if (!m_createChat || m_createChat->isPending())
        return;
    // Without a picker the chosen set is empty, and the subscribers are worked out from the own id
    // alone.
    const OrderedIdSet chosen = m_picker ? m_picker->chosen() : OrderedIdSet();
    const QList<qint64> subscribers = UserPicker::channelSubscribers(chosen, qint64(ownUserId));
    // Everything is passed as a parameter and nothing is captured: a coroutine keeps its
    // parameters across a suspension, but captures would go with the lambda object when submit()
    // returns.
    auto run = [](QPointer<CreateChannelActions> self, QPointer<CreateChatCubit> holder,
                  QPointer<MessengerCubit> messenger, bool announce, std::optional<QString> description,
                  bool inviteOnly, QString name, QList<qint64> subscribers) -> QCoro::Task<void> {
        const std::optional<qint64> channelId =
            co_await holder->createChannel(announce, description, inviteOnly, name, subscribers);
        // This object may have been destroyed during the wait; no id means there is no channel to
        // announce.
        if (!self || !channelId)
            co_return;
        if (messenger)
            co_await messenger->addChannelById(*channelId);
        // Checked again because the second wait gives another chance for destruction. The signal
        // comes after the list has been updated, and also when there is no messenger.
        if (self)
            Q_EMIT self->created(double(*channelId));
    };
    spawnGuarded(run(this, m_createChat, m_messenger, announce, CreateChatChecks::submittedDescription(description),
                     inviteOnly, name.trimmed(), subscribers),
                 QStringLiteral("CreateChannelActions.submit"));
}
