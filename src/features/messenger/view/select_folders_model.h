#pragma once

#include "core/models/diffing_list_model.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

class MessengerCubit;

// One user-made folder the chat may be put in.
struct FolderChoice {
    QString uuid;
    QString title;
    QColor color;
    bool checked = false;

    bool operator==(const FolderChoice&) const = default;
};

// The select-folders dialog's rows and its load and save, for QML. The
// folders are those of the chat list when the dialog opens, the system
// folder left out. After a failed load nothing is checked and the save
// stays off: saving that empty choice would take the chat out of every
// folder it is in.
class SelectFoldersModel : public DiffingListModel<FolderChoice, QString> {
    Q_OBJECT
    Q_MOC_INCLUDE("features/messenger/messenger_cubit.h")
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY messengerChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY progressChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY progressChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY progressChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY progressChanged)
public:
    enum Role { UuidRole = Qt::UserRole + 1, TitleRole, ColorRole, CheckedRole };
    Q_ENUM(Role)

    explicit SelectFoldersModel(QObject* parent = nullptr);
    ~SelectFoldersModel() override;

    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* messenger);
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool isSaving() const { return m_saving; }
    bool canSave() const { return !m_loading && !m_loadFailed && !m_saving; }
    QStringList selected() const { return m_selected; }

    QHash<int, QByteArray> roleNames() const override;

    // Offers the folders and loads the chat's own, once per dialog.
    Q_INVOKABLE void open(double chatId);
    // Checked: added at the end of the choice; unchecked: removed.
    Q_INVOKABLE void setChecked(const QString& uuid, bool checked);
    // Stores the choice; `saved` follows, failed or not (the holder keeps
    // its failures), and no second save starts meanwhile.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void messengerChanged();
    void progressChanged();
    void loadFailedNow();
    void saved();

protected:
    QString keyOf(const FolderChoice& row) const override { return row.uuid; }
    QVariant roleData(const FolderChoice& row, int role) const override;

private:
    void showRows();
    void finishLoad(const QStringList& uuids, bool failed);

    QPointer<MessengerCubit> m_messenger;
    QList<FolderChoice> m_offered;
    QStringList m_selected;
    qint64 m_chatId = 0;
    bool m_opened = false;
    bool m_loading = false;
    bool m_loadFailed = false;
    bool m_saving = false;
};
