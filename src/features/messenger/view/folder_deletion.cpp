/*
 * Holds one folder's uuid and title for a delete confirmation and runs the delete through the
 * messenger holder. Setting the holder or the row index rereads the folder, so the two can be set
 * in either order. Confirming looks the folder up again by uuid, awaits the holder's delete and
 * then signals the end.
 */
#include "features/messenger/view/folder_deletion.h"

#include "core/utils/spawn_guarded.h"
#include "features/messenger/messenger_cubit.h"

FolderDeletion::FolderDeletion(QObject* parent) : QObject(parent) {}

void FolderDeletion::setMessenger(MessengerCubit* messenger)
{
    if (messenger == m_messenger)
        return;
    disconnect(m_following);
    m_messenger = messenger;
    if (messenger) {
        m_following = connect(messenger, &CubitBase::stateChanged, this, [this] {
            // The holder signals every state change, so the flag is compared with the last one
            // announced.
            if (isDeleting() != m_lastDeleting) {
                m_lastDeleting = isDeleting();
                Q_EMIT deletingChanged();
            }
        });
    }
    m_lastDeleting = isDeleting();
    readFolder();
    Q_EMIT messengerChanged();
}

void FolderDeletion::setFolderIndex(int index)
{
    if (index == m_folderIndex)
        return;
    m_folderIndex = index;
    readFolder();
}

void FolderDeletion::readFolder()
{
    // The folder is fixed when the dialog opens: a reload moving rows later
    // does not change which folder goes.
    const QList<FolderEntity> folders = m_messenger ? m_messenger->state().folders : QList<FolderEntity>();
    const bool found = m_folderIndex >= 0 && m_folderIndex < folders.size();
    // A row outside the list clears both values, and the empty uuid then makes confirm do nothing.
    m_folderUuid = found ? folders.at(m_folderIndex).uuid : QString();
    m_folderTitle = found ? folders.at(m_folderIndex).title : QString();
    Q_EMIT folderChanged();
}

bool FolderDeletion::isDeleting() const
{
    return m_messenger && m_messenger->state().isFolderDeleting;
}

void FolderDeletion::confirm()
{
    if (!m_messenger || m_folderUuid.isEmpty() || isDeleting())
        return;
    spawnGuarded(deleteFolder(), QStringLiteral("folder delete"));
}

QCoro::Task<void> FolderDeletion::deleteFolder()
{
    QPointer<FolderDeletion> self(this);
    QPointer<MessengerCubit> messenger = m_messenger;
    // A copy in the coroutine's frame, which stays valid if the holder replaces its folder list
    // during the await.
    std::optional<FolderEntity> folder;
    for (const FolderEntity& candidate : messenger->state().folders) {
        if (candidate.uuid == m_folderUuid)
            folder = candidate;
    }
    // A folder that has left the list by now sends no delete, yet the dialog is still told to
    // close.
    if (folder)
        co_await messenger->deleteFolder(*folder);
    if (self)
        Q_EMIT self->finished();
}
