#pragma once

#include "core/models/diffing_list_model.h"
#include "core/utils/ordered_id_set.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class DirectMessagesCubit;

// One row of a create dialog's user list.
struct PickedUser {
    qint64 userId = 0;
    QString fullName;
    QString email;
    QString avatarUrl;
    bool chosen = false;

    bool operator==(const PickedUser&) const = default;
};

// The user list of a create dialog over its own user holder: the active
// users of the search result, the chosen ones first while choosing (the
// channel and group dialogs), each run in the holder's order. The choice
// outlives the search: a chosen user filtered out of view stays chosen.
class UserPickerModel : public DiffingListModel<PickedUser> {
    Q_OBJECT
    Q_MOC_INCLUDE("features/direct_messages/direct_messages_cubit.h")
    Q_PROPERTY(DirectMessagesCubit* holder READ holder WRITE setHolder NOTIFY holderChanged)
    Q_PROPERTY(bool choosing READ choosing WRITE setChoosing NOTIFY choosingChanged)
    Q_PROPERTY(bool isPending READ isPending NOTIFY pendingChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY chosenChanged)
public:
    enum Role { UserIdRole = Qt::UserRole + 1, FullNameRole, EmailRole, AvatarUrlRole, ChosenRole };
    Q_ENUM(Role)

    explicit UserPickerModel(QObject* parent = nullptr);
    ~UserPickerModel() override;

    DirectMessagesCubit* holder() const { return m_holder; }
    void setHolder(DirectMessagesCubit* holder);
    bool choosing() const { return m_choosing; }
    void setChoosing(bool choosing);
    bool isPending() const { return m_pending; }
    int chosenCount() const { return int(m_chosen.size()); }
    const OrderedIdSet& chosen() const { return m_chosen; }

    QHash<int, QByteArray> roleNames() const override;

    // A tap on a row or its check box.
    Q_INVOKABLE void toggle(double userId);
    // The whole search text, as typed.
    Q_INVOKABLE void search(const QString& text);
    // The members of the chat to open: the chosen (or the one tapped) and
    // then the own id once; as numbers for the opener.
    Q_INVOKABLE QVariantList groupMembers(double ownUserId) const;
    Q_INVOKABLE static QVariantList directMembers(double userId, double ownUserId);

Q_SIGNALS:
    void holderChanged();
    void choosingChanged();
    void pendingChanged();
    void chosenChanged();

protected:
    qint64 keyOf(const PickedUser& row) const override { return row.userId; }
    QVariant roleData(const PickedUser& row, int role) const override;

private:
    void follow();
    static QVariantList numbers(const OrderedIdSet& ids);

    QPointer<DirectMessagesCubit> m_holder;
    QMetaObject::Connection m_connection;
    OrderedIdSet m_chosen;
    bool m_choosing = false;
    bool m_pending = false;
};
