#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class MessengerCubit;

// The delete-folder confirmation's values and action, for QML: the folder
// named by its row in the holder's folder list, the holder's deleting flag,
// and the delete itself. The holder reports no failure (and refuses the
// system folder): `finished` follows every delete, so the dialog closes.
class FolderDeletion : public QObject {
    Q_OBJECT
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY messengerChanged)
    Q_PROPERTY(int folderIndex READ folderIndex WRITE setFolderIndex NOTIFY folderChanged)
    // The folder's title when the dialog opened.
    Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY folderChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY deletingChanged)
public:
    explicit FolderDeletion(QObject* parent = nullptr);

    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* messenger);
    int folderIndex() const { return m_folderIndex; }
    void setFolderIndex(int index);
    QString folderTitle() const { return m_folderTitle; }
    bool isDeleting() const;

    // Deletes the folder; nothing while a delete runs or without a folder.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void messengerChanged();
    void folderChanged();
    void deletingChanged();
    void finished();

private:
    void readFolder();
    QCoro::Task<void> deleteFolder();

    QPointer<MessengerCubit> m_messenger;
    QMetaObject::Connection m_following;
    int m_folderIndex = -1;
    QString m_folderUuid;
    QString m_folderTitle;
    bool m_lastDeleting = false;
};
