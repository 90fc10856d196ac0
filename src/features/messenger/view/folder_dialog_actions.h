#pragma once

#include "domain/all_chats/entities/folder_entity.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class MessengerCubit;

// The folder create and edit dialogs' values and save, for QML. A save
// runs through the messenger holder, which reports no failure: the dialog
// closes after it either way (`saved`). The edit dialog names its folder
// by uuid; the folder's values are read when it is set.
class FolderDialogActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY messengerChanged)
    // The messenger's folder save runs (any dialog's).
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged)
    Q_PROPERTY(QList<QColor> colors READ colors CONSTANT)
    Q_PROPERTY(QColor defaultColor READ defaultColor CONSTANT)
    // The edited folder; empty for a new one.
    Q_PROPERTY(QString folderUuid READ folderUuid WRITE setFolderUuid NOTIFY folderChanged)
    Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY folderChanged)
    Q_PROPERTY(QColor folderColor READ folderColor NOTIFY folderChanged)
public:
    explicit FolderDialogActions(QObject* parent = nullptr);
    ~FolderDialogActions() override;

    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* messenger);
    bool isSaving() const;
    QList<QColor> colors() const;
    QColor defaultColor() const;
    QString folderUuid() const { return m_folder ? m_folder->uuid : QString(); }
    void setFolderUuid(const QString& uuid);
    QString folderTitle() const { return m_folder ? m_folder->title : QString(); }
    QColor folderColor() const { return m_folder ? m_folder->backgroundColor : defaultColor(); }

    // The dialog's own save waits too: no second submit while one runs.
    Q_INVOKABLE bool isSubmitEnabled(const QString& title) const;
    Q_INVOKABLE bool isChosen(const QColor& color, const QColor& selected) const;
    Q_INVOKABLE QString previewTitle(const QString& title, const QString& previewText) const;
    // Creates a folder, or saves the edited one; nothing while not enabled.
    Q_INVOKABLE void submit(const QString& title, const QColor& color);

Q_SIGNALS:
    void messengerChanged();
    void savingChanged();
    void folderChanged();
    void saved();

private:
    void readFolder();
    void finishSubmit();

    QPointer<MessengerCubit> m_messenger;
    QMetaObject::Connection m_stateConnection;
    QString m_wantedUuid;
    std::optional<FolderEntity> m_folder;
    bool m_submitting = false;
    bool m_lastSaving = false;
};
