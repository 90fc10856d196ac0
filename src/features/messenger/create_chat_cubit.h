#pragma once

#include "core/state/cubit.h"
#include "features/messenger/create_chat_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class CreateChannelUseCase;

// Creates one channel for the dialog that owns it (the create-topic dialog
// stands under one too, but never calls it).
class CreateChatCubit : public Cubit<CreateChatState> {
    Q_OBJECT
    Q_PROPERTY(bool isPending READ isPending NOTIFY stateChanged)
    Q_PROPERTY(bool isAlreadyExistError READ isAlreadyExistError NOTIFY stateChanged)
    // The text under the user list; empty unless the last creation failed.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
public:
    explicit CreateChatCubit(std::shared_ptr<CreateChannelUseCase> createChannel, QObject* parent = nullptr);
    ~CreateChatCubit() override;

    // The new channel's id; nothing when the creation failed, the state then
    // says why: a taken name, the server's message, or the shared error text
    // when no refusal came (the failure itself goes to the debug hook), so
    // the dialog never stays pending.
    QCoro::Task<std::optional<qint64>> createChannel(bool announce, std::optional<QString> description,
                                                     bool inviteOnly, QString name, QList<qint64> subscribers);

    bool isPending() const { return state().kind == CreateChatState::Kind::pending; }
    bool isAlreadyExistError() const { return state().kind == CreateChatState::Kind::alreadyExistError; }
    QString errorMessage() const;

private:
    std::shared_ptr<CreateChannelUseCase> m_createChannel;
};
