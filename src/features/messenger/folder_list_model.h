#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/all_chats/entities/folder_entity.h"

#include <QColor>
#include <QString>

class MessengerCubit;

// One folder of the folder strip.
struct ShownFolder {
    QString uuid;
    QString title;
    int unreadCount = 0;
    bool selected = false;
    bool system = false;
    // Invalid when the folder has none.
    QColor color;

    bool operator==(const ShownFolder&) const = default;
};

// The folders of the selected organization in the holder's order (the
// system folder first), keyed by uuid: a new unread count or another
// selection touches only the rows it concerns.
class FolderListModel : public DiffingListModel<ShownFolder, QString> {
    Q_OBJECT
public:
    enum Role { UuidRole = Qt::UserRole + 1, TitleRole, UnreadCountRole, SelectedRole, SystemRole, ColorRole };
    Q_ENUM(Role)

    // Follows the holder's state from now on.
    explicit FolderListModel(const MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    // The folder's uuid at a row; "" outside the list.
    Q_INVOKABLE QString uuidAt(int row) const;
    void show(const QList<FolderEntity>& folders, int selectedIndex);

protected:
    QString keyOf(const ShownFolder& row) const override { return row.uuid; }
    QVariant roleData(const ShownFolder& row, int role) const override;
    // An unchanged folder (most, after an event) skips the role by role check.
    QList<int> changedRoles(const ShownFolder& before, const ShownFolder& after) const override;

private:
    void follow();

    const MessengerCubit* m_holder;
};
