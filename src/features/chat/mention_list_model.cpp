/*
 * Feeds the mention popup its user rows and lets the page look up a name by row number.
 */
#include "features/chat/mention_list_model.h"

QHash<int, QByteArray> MentionListModel::roleNames() const
{
    return {{UserIdRole, "userId"}, {FullNameRole, "fullName"}, {AvatarUrlRole, "avatarUrl"}, {EmailRole, "email"}};
}

QVariant MentionListModel::roleData(const UserEntity& row, int role) const
{
    switch (role) {
    // JavaScript numbers are doubles, so the id stays exact up to 2^53.
    case UserIdRole: return double(row.userId);
    case FullNameRole: return row.fullName;
    case AvatarUrlRole: return row.avatarUrl.value_or(QString());
    case EmailRole: return row.email;
    default: return {};
    }
}

QString MentionListModel::fullNameAt(int row) const
{
    // A row of -1, as when nothing is selected, gives an empty string.
    return row >= 0 && row < rows().size() ? rows()[row].fullName : QString();
}
