#pragma once

#include "core/utils/ordered_id_set.h"
#include "features/messenger/folder_unread_counter.h"
#include "features/messenger/messenger_state.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AddFolderUseCase;
class DeleteFolderUseCase;
class GetAllFoldersItemsUseCase;
class GetFolderIdsForChatUseCase;
class GetFoldersUseCase;
class MessengerStore;
class QTimer;
class SetFoldersForChatUseCase;
class UpdateFolderUseCase;
struct CreateFolderEntity;
struct UpdateFolderEntity;

// The messenger's folders: the list and its members from the server (read
// again on every tick of the poll), their creation, edits and deletion, a
// chat's memberships, and each folder's unread ids.
class MessengerFolders {
public:
    struct UseCases {
        std::shared_ptr<AddFolderUseCase> addFolder;
        std::shared_ptr<GetFoldersUseCase> getFolders;
        std::shared_ptr<UpdateFolderUseCase> updateFolder;
        std::shared_ptr<DeleteFolderUseCase> deleteFolder;
        std::shared_ptr<SetFoldersForChatUseCase> setFoldersForChat;
        std::shared_ptr<GetFolderIdsForChatUseCase> getFolderIdsForChat;
        std::shared_ptr<GetAllFoldersItemsUseCase> getAllFoldersItems;
    };
    // The unread ids of a chat that its folders count.
    using Counted = std::function<OrderedIdSet(const MessengerState& from, const ChatEntity& chat)>;

    // `poll` is the holder's timer (it stops when the holder closes); it
    // starts once the first load ends.
    MessengerFolders(MessengerStore& store, UseCases useCases, Counted counted, QTimer* poll);
    ~MessengerFolders();
    MessengerFolders(const MessengerFolders&) = delete;
    MessengerFolders& operator=(const MessengerFolders&) = delete;

    // The organization's own server answers from now on; a use case not
    // given stays as it was.
    void follow(UseCases given);
    // An organization switch: the counts start afresh.
    void reset();

    // The folders of the organization the loads follow and their members;
    // one load per generation at a time.
    QCoro::Task<void> load();
    QCoro::Task<void> select(int index);
    QCoro::Task<void> add(CreateFolderEntity folder);
    QCoro::Task<void> update(UpdateFolderEntity folder);
    QCoro::Task<void> remove(FolderEntity folder);
    QCoro::Task<void> setForChat(QStringList folderUuids, qint64 chatId);
    QCoro::Task<QStringList> idsForChat(qint64 chatId);

    // Counts the folders' unread ids afresh over the chats of `next`.
    void recount(MessengerState& next);
    // The same over the held state, published.
    void recountHeld();
    // After a change of one chat's unread set in `next` (a chat that is gone
    // counts as none unread): the folders that hold it follow.
    void chatChanged(MessengerState& next, qint64 chatId);

private:
    // The folder list of the organization; failures reach the caller.
    QCoro::Task<void> refresh(qint64 organizationId, quint64 generation);
    // Applies a new folder list: the selection follows its folder.
    void apply(QList<FolderEntity> folders);
    QCoro::Task<void> loadMembers(quint64 generation);
    void startPolling();
    void setSaving(bool saving);
    void setDeleting(bool deleting);

    MessengerStore& m_store;
    UseCases m_useCases;
    Counted m_counted;
    FolderUnreadCounter m_unread;
    QTimer* m_poll;
    QMetaObject::Connection m_pollTick;
    // The generation whose load runs: a load of a previous organization does
    // not hold back the new one's.
    std::optional<quint64> m_loadGeneration;
};
