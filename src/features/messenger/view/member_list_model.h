#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/users/entities/dm_user_entity.h"

#include <QDateTime>
#include <functional>

// The member rows of the channel information, in the loaded order. The
// presence line is worked out when read, in the current language and by
// the model's clock; refreshTexts() tells the views when either moved on.
class MemberListModel : public DiffingListModel<DmUserEntity, qint64> {
    Q_OBJECT
public:
    enum Role { UserIdRole = Qt::UserRole + 1, FullNameRole, AvatarUrlRole, PresenceTextRole };
    Q_ENUM(Role)

    explicit MemberListModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    void setClock(std::function<QDateTime()> clock);
    void refreshTexts();

protected:
    qint64 keyOf(const DmUserEntity& row) const override { return row.userId; }
    QVariant roleData(const DmUserEntity& row, int role) const override;

private:
    std::function<QDateTime()> m_clock;
};
