#pragma once

#include "core/state/cubit.h"
#include "features/messages/message_readers_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetMessageReadersUseCase;

// The users who have read one message, for the readers dialog, which
// creates the holder and closes it with itself.
class MessageReadersCubit : public Cubit<MessageReadersState> {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY stateChanged)
public:
    explicit MessageReadersCubit(std::shared_ptr<GetMessageReadersUseCase> getMessageReaders,
                                 QObject* parent = nullptr);
    ~MessageReadersCubit() override;

    // Loading, then the readers. A failure ends in the failure kind and is
    // passed on; a later call starts over.
    QCoro::Task<void> getMessageReaders(qint64 messageId);

    int kind() const { return int(state().kind); }

private:
    std::shared_ptr<GetMessageReadersUseCase> m_getMessageReaders;
};
