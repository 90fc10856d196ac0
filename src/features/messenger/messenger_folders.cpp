#include "features/messenger/messenger_folders.h"

#include "core/utils/spawn_guarded.h"
#include "domain/all_chats/entities/create_folder_entity.h"
#include "domain/all_chats/entities/delete_folder_entity.h"
#include "domain/all_chats/entities/update_folder_entity.h"
#include "domain/all_chats/usecases/add_folder_use_case.h"
#include "domain/all_chats/usecases/delete_folder_use_case.h"
#include "domain/all_chats/usecases/get_all_folders_items_use_case.h"
#include "domain/all_chats/usecases/get_folder_ids_for_chat_use_case.h"
#include "domain/all_chats/usecases/get_folders_use_case.h"
#include "domain/all_chats/usecases/set_folders_for_chat_use_case.h"
#include "domain/all_chats/usecases/update_folder_use_case.h"
#include "features/messenger/messenger_indexes.h"
#include "features/messenger/messenger_store.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

constexpr QRgb systemFolderColor = 0xFFFF8438;

bool isSystemFolder(const FolderEntity& folder)
{
    return folder.systemType == FolderSystemType::all;
}

bool sameUuids(const QList<FolderEntity>& a, const QList<FolderEntity>& b)
{
    QSet<QString> left;
    QSet<QString> right;
    for (const FolderEntity& folder : a)
        left.insert(folder.uuid);
    for (const FolderEntity& folder : b)
        right.insert(folder.uuid);
    return left == right;
}

} // namespace

MessengerFolders::MessengerFolders(MessengerStore& store, UseCases useCases, Counted counted, QTimer* poll)
    : m_store(store), m_useCases(std::move(useCases)), m_counted(std::move(counted)), m_poll(poll)
{
}

MessengerFolders::~MessengerFolders()
{
    // The timer is the holder's and outlives this.
    QObject::disconnect(m_pollTick);
}

void MessengerFolders::follow(UseCases given)
{
    const auto take = [](auto& held, auto& other) {
        if (other)
            held = std::move(other);
    };
    take(m_useCases.addFolder, given.addFolder);
    take(m_useCases.getFolders, given.getFolders);
    take(m_useCases.updateFolder, given.updateFolder);
    take(m_useCases.deleteFolder, given.deleteFolder);
    take(m_useCases.setFoldersForChat, given.setFoldersForChat);
    take(m_useCases.getFolderIdsForChat, given.getFolderIdsForChat);
    take(m_useCases.getAllFoldersItems, given.getAllFoldersItems);
}

void MessengerFolders::reset()
{
    m_unread = FolderUnreadCounter();
}

void MessengerFolders::recount(MessengerState& next)
{
    m_unread.reset(next.chats, next.folders, [this, &next](const ChatEntity& chat) { return m_counted(next, chat); });
}

void MessengerFolders::recountHeld()
{
    if (m_store.current().folders.isEmpty())
        return;
    MessengerState next = m_store.current();
    recount(next);
    m_store.publish(std::move(next));
}

void MessengerFolders::chatChanged(MessengerState& next, qint64 chatId)
{
    const std::optional<qsizetype> row = m_store.indexes().chatRow(chatId);
    // Read through a const list: a write access would detach the chats and
    // tell the views every row changed.
    const OrderedIdSet unread = row ? m_counted(next, std::as_const(next.chats)[*row]) : OrderedIdSet();
    m_unread.chatChanged(chatId, unread, next.folders);
}

QCoro::Task<void> MessengerFolders::load()
{
    const quint64 generation = m_store.currentGeneration();
    if (m_loadGeneration == generation)
        co_return;
    m_loadGeneration = generation;
    const QPointer<QObject> guard = m_store.guard();
    // The organization the loads follow: its folders come from its own server.
    const std::optional<qint64> organizationId = m_store.loadsOrganizationId();
    if (organizationId) {
        try {
            co_await refresh(*organizationId, generation);
        } catch (...) {
            // What was emitted stays. A rail with no folder at all says so
            // (the reload every minute tries again).
            if (guard)
                m_store.reportFailure(QStringLiteral("MessengerCubit.folders"),
                                      m_store.current().folders.isEmpty() ? QStringLiteral("folders") : QString());
        }
    }
    if (!guard)
        co_return;
    if (m_loadGeneration == generation)
        m_loadGeneration.reset();
    startPolling();
}

QCoro::Task<void> MessengerFolders::refresh(qint64 organizationId, quint64 generation)
{
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const UseCases useCases = m_useCases;
    QList<FolderEntity> folders = co_await useCases.getFolders->call(organizationId);
    if (!stillCurrent(guard, store, generation))
        co_return;
    if (std::none_of(folders.cbegin(), folders.cend(), isSystemFolder)) {
        const FolderEntity created = co_await useCases.addFolder->call(
            CreateFolderEntity{QStringLiteral("All"), QColor::fromRgba(systemFolderColor), FolderSystemType::all});
        if (!stillCurrent(guard, store, generation))
            co_return;
        folders.prepend(created);
    }
    if (!isSystemFolder(folders.first())) {
        const auto system = std::find_if(folders.begin(), folders.end(), isSystemFolder);
        const FolderEntity moved = *system;
        folders.erase(system);
        folders.prepend(moved);
    }
    // The same folders with new titles or in a new order are not taken over.
    if (sameUuids(folders, m_store.current().folders))
        co_return;
    apply(folders);
    co_await loadMembers(generation);
    if (!stillCurrent(guard, store, generation))
        co_return;
    // The members may have changed under the selected folder.
    if (!co_await m_store.showSelectedFolder(generation))
        co_return;
    recountHeld();
}

void MessengerFolders::apply(QList<FolderEntity> folders)
{
    MessengerState next = m_store.current();
    const FolderEntity* selected = m_store.current().selectedFolder();
    qsizetype index = selected ? folders.indexOf(*selected) : -1;
    next.selectedFolderIndex = index < 0 ? 0 : int(index);
    next.folders = std::move(folders);
    recount(next);
    m_store.publish(std::move(next));
}

QCoro::Task<void> MessengerFolders::loadMembers(quint64 generation)
{
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::shared_ptr<GetAllFoldersItemsUseCase> getItems = m_useCases.getAllFoldersItems;
    const QList<FolderItemEntity> items = co_await getItems->call();
    if (!stillCurrent(guard, store, generation))
        co_return;
    QHash<QString, OrderedIdSet> chatsByFolder;
    for (const FolderItemEntity& item : items)
        chatsByFolder[item.folderUuid].insert(item.chatId);
    // The server's items are the members: a chat taken out of a folder
    // elsewhere leaves it here too.
    MessengerState next = m_store.current();
    for (FolderEntity& folder : next.folders)
        folder.folderItems = chatsByFolder.value(folder.uuid);
    recount(next);
    m_store.publish(std::move(next));
}

void MessengerFolders::startPolling()
{
    if (m_pollTick)
        return;
    m_pollTick = QObject::connect(m_poll, &QTimer::timeout, m_poll,
                                  [this] { spawnGuarded(load(), QStringLiteral("folder reload")); });
    m_poll->start();
}

QCoro::Task<void> MessengerFolders::select(int index)
{
    if (index == m_store.current().selectedFolderIndex)
        co_return;
    const quint64 generation = m_store.currentGeneration();
    MessengerState next = m_store.current();
    next.selectedFolderIndex = index;
    m_store.publish(std::move(next));
    co_await m_store.showSelectedFolder(generation);
}

QCoro::Task<void> MessengerFolders::add(CreateFolderEntity folder)
{
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::shared_ptr<AddFolderUseCase> add = m_useCases.addFolder;
    setSaving(true);
    try {
        const FolderEntity created = co_await add->call(std::move(folder));
        if (stillCurrent(guard, store, generation)) {
            MessengerState next = m_store.current();
            next.folders.append(created);
            recount(next);
            m_store.publish(std::move(next));
        }
    } catch (...) {
        if (guard)
            m_store.reportFailure(QStringLiteral("MessengerCubit.addFolder"), QStringLiteral("saveFolder"));
    }
    if (guard)
        setSaving(false);
}

QCoro::Task<void> MessengerFolders::update(UpdateFolderEntity folder)
{
    const QList<FolderEntity>& known = m_store.current().folders;
    if (!std::any_of(known.cbegin(), known.cend(), [&](const FolderEntity& one) { return one.uuid == folder.uuid; }))
        co_return;
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::shared_ptr<UpdateFolderUseCase> update = m_useCases.updateFolder;
    setSaving(true);
    try {
        const FolderEntity updated = co_await update->call(folder);
        if (stillCurrent(guard, store, generation)) {
            MessengerState next = m_store.current();
            for (FolderEntity& held : next.folders) {
                // The reply carries no members; the folder keeps its own and its unread ids.
                if (held.uuid == updated.uuid)
                    held = updated.copyWith(held.folderItems, held.unreadMessages);
            }
            m_store.publish(std::move(next));
        }
    } catch (...) {
        if (guard)
            m_store.reportFailure(QStringLiteral("MessengerCubit.updateFolder"), QStringLiteral("saveFolder"));
    }
    if (guard)
        setSaving(false);
}

QCoro::Task<void> MessengerFolders::remove(FolderEntity folder)
{
    if (isSystemFolder(folder) || !m_store.current().folders.contains(folder))
        co_return;
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::shared_ptr<DeleteFolderUseCase> remove = m_useCases.deleteFolder;
    setDeleting(true);
    try {
        co_await remove->call(DeleteFolderEntity{folder.uuid});
        if (stillCurrent(guard, store, generation)) {
            MessengerState next = m_store.current();
            next.folders.removeAll(folder);
            m_unread.folderRemoved(folder.uuid);
            m_store.publish(std::move(next));
            spawnGuarded(select(0), QStringLiteral("folder selection"));
        }
    } catch (...) {
        if (guard)
            m_store.reportFailure(QStringLiteral("MessengerCubit.deleteFolder"), QStringLiteral("deleteFolder"));
    }
    if (guard)
        setDeleting(false);
}

QCoro::Task<void> MessengerFolders::setForChat(QStringList folderUuids, qint64 chatId)
{
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const std::shared_ptr<SetFoldersForChatUseCase> set = m_useCases.setFoldersForChat;
    try {
        co_await set->call(chatId, folderUuids);
        if (!stillCurrent(guard, store, generation))
            co_return;
        MessengerState next = m_store.current();
        for (FolderEntity& folder : next.folders) {
            if (isSystemFolder(folder))
                continue;
            const bool member = folderUuids.contains(folder.uuid);
            if (member == folder.folderItems.contains(chatId))
                continue;
            if (member)
                folder.folderItems.insert(chatId);
            else
                folder.folderItems.remove(chatId);
            m_unread.membershipChanged(chatId, member, folder);
        }
        m_store.publish(std::move(next));
        m_store.filterChatsByFolder();
    } catch (...) {
        if (guard)
            m_store.reportFailure(QStringLiteral("MessengerCubit.setFoldersForChat"), QStringLiteral("chatFolders"));
    }
}

QCoro::Task<QStringList> MessengerFolders::idsForChat(qint64 chatId)
{
    const std::shared_ptr<GetFolderIdsForChatUseCase> get = m_useCases.getFolderIdsForChat;
    const QStringList uuids = co_await get->call(chatId);
    co_return QStringList(uuids);
}

void MessengerFolders::setSaving(bool saving)
{
    MessengerState next = m_store.current();
    next.isFolderSaving = saving;
    m_store.publish(std::move(next));
}

void MessengerFolders::setDeleting(bool deleting)
{
    MessengerState next = m_store.current();
    next.isFolderDeleting = deleting;
    m_store.publish(std::move(next));
}
