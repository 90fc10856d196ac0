#pragma once

#include "core/state/cubit.h"
#include "domain/chats/entities/chat_entity.h"

#include <QCoro/QCoroTask>
#include <memory>

class UpdateSubscriptionSettingsUseCase;
class UpdateTopicMutingUseCase;

// The holder never changes its state: muting is sent, not applied; the
// chat list shows it when the server's event arrives.
struct MuteState {
    friend bool operator==(const MuteState&, const MuteState&) { return true; }
};

// Sends channel and topic mute changes. Each operation completes when the
// server has answered; a failure reaches the caller.
class MuteCubit : public Cubit<MuteState> {
    Q_OBJECT
public:
    MuteCubit(std::shared_ptr<UpdateSubscriptionSettingsUseCase> updateSubscriptionSettings,
              std::shared_ptr<UpdateTopicMutingUseCase> updateTopicMuting, QObject* parent = nullptr);
    ~MuteCubit() override;

    // Nothing for a chat that is not a channel.
    QCoro::Task<void> muteChannel(ChatEntity chat);
    QCoro::Task<void> unmuteChannel(ChatEntity chat);
    QCoro::Task<void> muteTopic(qint64 streamId, QString topicName);
    QCoro::Task<void> unmuteTopic(qint64 streamId, QString topicName);

private:
    QCoro::Task<void> setChannelMuted(ChatEntity chat, bool muted);

    std::shared_ptr<UpdateSubscriptionSettingsUseCase> m_updateSubscriptionSettings;
    std::shared_ptr<UpdateTopicMutingUseCase> m_updateTopicMuting;
};
