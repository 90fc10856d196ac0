#include "features/messenger/folder_list_model.h"

#include "features/messenger/messenger_cubit.h"

#include <algorithm>

FolderListModel::FolderListModel(const MessengerCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &FolderListModel::follow);
    follow();
}

void FolderListModel::follow()
{
    show(m_holder->state().folders, m_holder->state().selectedFolderIndex);
}

QHash<int, QByteArray> FolderListModel::roleNames() const
{
    return {{UuidRole, "uuid"}, {TitleRole, "title"}, {UnreadCountRole, "unreadCount"}, {SelectedRole, "selected"},
            {SystemRole, "system"}, {ColorRole, "folderColor"}};
}

void FolderListModel::show(const QList<FolderEntity>& folders, int selectedIndex)
{
    QList<ShownFolder> rows;
    rows.reserve(folders.size());
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const FolderEntity& folder = folders[i];
        rows.append({folder.uuid, folder.title, int(folder.unreadMessages.size()), i == selectedIndex,
                     folder.systemType == FolderSystemType::all, folder.backgroundColor});
    }
    // Most states leave the folders alone: no row to compare role by role.
    if (rows == this->rows())
        return;
    // Then most change a count or the selection of folders that stay in
    // place: those rows are told their changed roles, with no diff of the list.
    const auto sameFolder = [](const ShownFolder& a, const ShownFolder& b) { return a.uuid == b.uuid; };
    if (std::equal(rows.cbegin(), rows.cend(), this->rows().cbegin(), this->rows().cend(), sameFolder)) {
        replaceRange(0, rows.size(), rows);
        return;
    }
    setRows(rows);
}

QList<int> FolderListModel::changedRoles(const ShownFolder& before, const ShownFolder& after) const
{
    if (before == after)
        return {};
    return DiffingListModel::changedRoles(before, after);
}

QVariant FolderListModel::roleData(const ShownFolder& row, int role) const
{
    switch (role) {
    case UuidRole: return row.uuid;
    case TitleRole: return row.title;
    case UnreadCountRole: return row.unreadCount;
    case SelectedRole: return row.selected;
    case SystemRole: return row.system;
    case ColorRole: return row.color;
    default: return {};
    }
}

QString FolderListModel::uuidAt(int row) const
{
    return row >= 0 && row < rows().size() ? rows().at(row).uuid : QString();
}
