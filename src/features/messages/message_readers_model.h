#pragma once

#include "features/messages/message_readers_cubit.h"

#include <QAbstractListModel>
#include <memory>

// The readers dialog's list over its own MessageReadersCubit: the holder's
// kind and the readers as rows. The dialog owns the model; the holder is
// closed with it.
class MessageReadersModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY kindChanged)
public:
    enum Kind { Initial, Loading, Success, Failure };
    Q_ENUM(Kind)
    enum Role { UserIdRole = Qt::UserRole + 1, FullNameRole, EmailRole, AvatarUrlRole };
    Q_ENUM(Role)

    explicit MessageReadersModel(std::shared_ptr<MessageReadersCubit> holder, QObject* parent = nullptr);
    ~MessageReadersModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int kind() const { return int(m_holder->state().kind); }
    int count() const { return int(m_readers.size()); }

    // Loads the readers of one message; a failure shows as the failure kind.
    Q_INVOKABLE void load(double messageId);

Q_SIGNALS:
    void kindChanged();

private:
    void follow();

    std::shared_ptr<MessageReadersCubit> m_holder;
    QList<UserEntity> m_readers;
};
