#include "features/messages/message_readers_cubit.h"

#include "domain/messages/usecases/get_message_readers_use_case.h"

#include <QPointer>

MessageReadersCubit::MessageReadersCubit(std::shared_ptr<GetMessageReadersUseCase> getMessageReaders,
                                         QObject* parent)
    : Cubit<MessageReadersState>(MessageReadersState{}, parent), m_getMessageReaders(std::move(getMessageReaders))
{
}

MessageReadersCubit::~MessageReadersCubit() = default;

QCoro::Task<void> MessageReadersCubit::getMessageReaders(qint64 messageId)
{
    const quint64 load = nextGeneration();
    QPointer<MessageReadersCubit> self(this);
    auto useCase = m_getMessageReaders;
    setState(MessageReadersState{MessageReadersState::Kind::loading, {}});
    try {
        QList<UserEntity> readers = co_await useCase->call(messageId);
        if (self && load == generation())
            setState(MessageReadersState{MessageReadersState::Kind::success, std::move(readers)});
    } catch (...) {
        if (self && load == generation())
            setState(MessageReadersState{MessageReadersState::Kind::failure, {}});
        throw;
    }
}
