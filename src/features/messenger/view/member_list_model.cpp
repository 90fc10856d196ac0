/*
 * Maps each member entity to the roles a QML delegate reads. Stored rows hold no presence text, so
 * a new clock or language needs only a change signal for that one role, with no reload of the
 * rows.
 */
#include "features/messenger/view/member_list_model.h"

#include "domain/users/utils/presence_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"

MemberListModel::MemberListModel(QObject* parent)
    : DiffingListModel(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
}

QHash<int, QByteArray> MemberListModel::roleNames() const
{
    return {{UserIdRole, "userId"}, {FullNameRole, "fullName"}, {AvatarUrlRole, "avatarUrl"},
            {PresenceTextRole, "presenceText"}};
}

void MemberListModel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refreshTexts();
}

void MemberListModel::refreshTexts()
{
    // An empty model has no last row: index(-1) would be invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {PresenceTextRole});
}

QVariant MemberListModel::roleData(const DmUserEntity& row, int role) const
{
    switch (role) {
    // QML numbers are doubles, which hold whole numbers exactly up to 2^53.
    case UserIdRole: return double(row.userId);
    case FullNameRole: return row.fullName;
    case AvatarUrlRole: return row.avatarUrl.value_or(QString());
    case PresenceTextRole:
        return getPresenceText(*LocaleSettings::instance().currentTranslations(), row, m_clock());
    default: return {};
    }
}
