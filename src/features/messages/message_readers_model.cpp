#include "features/messages/message_readers_model.h"

#include "core/utils/spawn_guarded.h"

MessageReadersModel::MessageReadersModel(std::shared_ptr<MessageReadersCubit> holder, QObject* parent)
    : QAbstractListModel(parent), m_holder(std::move(holder))
{
    connect(m_holder.get(), &CubitBase::stateChanged, this, &MessageReadersModel::follow);
}

MessageReadersModel::~MessageReadersModel()
{
    m_holder->disconnect(this);
    m_holder->close();
}

int MessageReadersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_readers.size());
}

QVariant MessageReadersModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UserEntity& user = m_readers.at(index.row());
    switch (role) {
    case UserIdRole:
        return double(user.userId);
    case FullNameRole:
        return user.fullName;
    case EmailRole:
        return user.email;
    case AvatarUrlRole:
        return user.avatarUrl.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageReadersModel::roleNames() const
{
    return {{UserIdRole, "userId"}, {FullNameRole, "fullName"}, {EmailRole, "email"}, {AvatarUrlRole, "avatarUrl"}};
}

void MessageReadersModel::load(double messageId)
{
    spawnGuarded(m_holder->getMessageReaders(qint64(messageId)), QStringLiteral("MessageReadersModel.load"));
}

void MessageReadersModel::follow()
{
    const QList<UserEntity>& readers = m_holder->state().readers;
    if (readers != m_readers) {
        beginResetModel();
        m_readers = readers;
        endResetModel();
    }
    Q_EMIT kindChanged();
}
