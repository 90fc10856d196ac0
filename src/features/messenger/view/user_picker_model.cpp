/*
 * Mirrors a user holder's search result as list rows and keeps the chosen ids itself. Changes of
 * the holder's state, of the choice or of the choosing mode all end in follow, which rebuilds the
 * rows from scratch. Searching only forwards the text; its result comes back through the holder's
 * state signal.
 */
#include "features/messenger/view/user_picker_model.h"

#include "features/direct_messages/direct_messages_cubit.h"
#include "features/messenger/view/user_picker.h"

UserPickerModel::UserPickerModel(QObject* parent) : DiffingListModel(parent) {}

UserPickerModel::~UserPickerModel() = default;

void UserPickerModel::setHolder(DirectMessagesCubit* holder)
{
    if (m_holder == holder)
        return;
    // Drops the link to the former holder, whose changes would otherwise keep triggering rebuilds.
    // On the first call there is no link and this does nothing.
    disconnect(m_connection);
    m_holder = holder;
    if (holder) {
        m_connection = connect(holder, &CubitBase::stateChanged, this, &UserPickerModel::follow);
        // The list starts unfiltered, whatever an earlier dialog searched.
        holder->searchUsers(QString());
    }
    // Needed even after the search: with a null holder it empties the list and clears the pending
    // flag.
    follow();
    Q_EMIT holderChanged();
}

void UserPickerModel::setChoosing(bool choosing)
{
    if (m_choosing == choosing)
        return;
    m_choosing = choosing;
    follow();
    Q_EMIT choosingChanged();
}

QHash<int, QByteArray> UserPickerModel::roleNames() const
{
    return {{UserIdRole, "userId"},
            {FullNameRole, "fullName"},
            {EmailRole, "email"},
            {AvatarUrlRole, "avatarUrl"},
            {ChosenRole, "chosen"}};
}

QVariant UserPickerModel::roleData(const PickedUser& row, int role) const
{
    switch (role) {
    case UserIdRole: return double(row.userId);
    case FullNameRole: return row.fullName;
    case EmailRole: return row.email;
    case AvatarUrlRole: return row.avatarUrl;
    case ChosenRole: return row.chosen;
    default: return {};
    }
}

// Reads everything from the holder's current state, so it can be called at any time and as often
// as needed.
void UserPickerModel::follow()
{
    const bool pending = m_holder && m_holder->state().isUsersPending;
    if (pending != m_pending) {
        m_pending = pending;
        Q_EMIT pendingChanged();
    }
    QList<PickedUser> rows;
    if (m_holder) {
        const QList<DmUserEntity>& users = m_holder->state().filteredUsers;
        // Outside choosing mode an empty set is passed, so chosen users are not moved to the
        // front; their rows still carry the chosen mark.
        const QList<DmUserEntity> shown = UserPicker::ordered(users, m_choosing ? m_chosen : OrderedIdSet());
        rows.reserve(shown.size());
        for (const DmUserEntity& user : shown) {
            rows.append({user.userId, user.fullName, user.email, user.avatarUrl.value_or(QString()),
                         m_chosen.contains(user.userId)});
        }
    }
    setRows(rows);
}

void UserPickerModel::toggle(double userId)
{
    m_chosen = UserPicker::toggled(m_chosen, qint64(userId));
    follow();
    Q_EMIT chosenChanged();
}

void UserPickerModel::search(const QString& text)
{
    if (m_holder)
        m_holder->searchUsers(text);
}

// Ids become doubles, the number type of QML, which holds whole numbers exactly up to 2^53.
QVariantList UserPickerModel::numbers(const OrderedIdSet& ids)
{
    QVariantList list;
    for (const qint64 id : ids)
        list.append(double(id));
    return list;
}

// With 5 and 3 chosen in that order and own id 8, the result is 5, 3, 8.
QVariantList UserPickerModel::groupMembers(double ownUserId) const
{
    return numbers(UserPicker::chatMembers(m_chosen, qint64(ownUserId)));
}

// Tapping oneself gives a single member, since the set takes the own id once: user 8 with own id 8
// yields just 8.
QVariantList UserPickerModel::directMembers(double userId, double ownUserId)
{
    return numbers(UserPicker::chatMembers(OrderedIdSet{qint64(userId)}, qint64(ownUserId)));
}
