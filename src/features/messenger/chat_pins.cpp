/*
 * Loads, changes and reorders the selected folder's pinned chats through asynchronous server
 * calls. Each operation copies the guard, the generation and the use cases into locals before its
 * first co_await, then checks them after resuming, so a late answer is not published into a state
 * that has moved on. Changing and reordering end by reading the pins again rather than editing
 * them locally. Failures are reported through the store and do not reach the caller as exceptions.
 */
#include "features/messenger/chat_pins.h"

#include "domain/all_chats/usecases/get_pinned_chats_use_case.h"
#include "domain/all_chats/usecases/pin_chat_use_case.h"
#include "domain/all_chats/usecases/unpin_chat_use_case.h"
#include "domain/all_chats/usecases/update_pinned_chat_order_use_case.h"
#include "features/messenger/messenger_store.h"

namespace {

// After a change the server's pins are read again and the list sorted by
// them, unless the holder moved on meanwhile.
QCoro::Task<void> showPinsAgain(std::shared_ptr<GetPinnedChatsUseCase> getPinnedChats, QString folderUuid,
                                QPointer<QObject> guard, MessengerStore& store, quint64 generation)
{
    const QList<PinnedChatEntity> pins = co_await getPinnedChats->call(folderUuid);
    if (!stillCurrent(guard, store, generation))
        co_return;
    // The state is copied only after the wait, so whatever was published meanwhile is kept.
    // Publishing comes before sorting, as sortChats() is not handed the new pins.
    MessengerState next = store.current();
    next.pinnedChats = pins;
    store.publish(std::move(next));
    store.sortChats();
}

} // namespace

ChatPins::ChatPins(MessengerStore& store, UseCases useCases) : m_store(store), m_useCases(std::move(useCases)) {}

// A null entry leaves the held use case in place. Operations already running keep the copies they
// took and finish with those.
void ChatPins::follow(UseCases given)
{
    const auto take = [](auto& held, auto& other) {
        if (other)
            held = std::move(other);
    };
    take(m_useCases.getPinnedChats, given.getPinnedChats);
    take(m_useCases.pinChat, given.pinChat);
    take(m_useCases.unpinChat, given.unpinChat);
    take(m_useCases.updatePinnedChatOrder, given.updatePinnedChatOrder);
}

// Stores the pins without sorting the chats. The result says whether the generation is still
// current, not whether the request succeeded: a failed request can still give true.
QCoro::Task<bool> ChatPins::load(quint64 generation)
{
    const FolderEntity* folder = m_store.current().selectedFolder();
    // Without a selected folder no request is made, and pins left from an earlier one are cleared.
    if (!folder) {
        MessengerState next = m_store.current();
        next.pinnedChats.clear();
        m_store.publish(std::move(next));
        co_return m_store.isCurrent(generation);
    }
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    // Copied because `folder` points to data owned by the store, which may change during the wait.
    const QString folderUuid = folder->uuid;
    const std::shared_ptr<GetPinnedChatsUseCase> getPinnedChats = m_useCases.getPinnedChats;
    try {
        const QList<PinnedChatEntity> pins = co_await getPinnedChats->call(folderUuid);
        if (stillCurrent(guard, store, generation)) {
            MessengerState next = store.current();
            next.pinnedChats = pins;
            store.publish(std::move(next));
        }
    } catch (...) {
        // The pins stay as they were until the next successful load.
        if (guard)
            store.reportFailure(QStringLiteral("MessengerCubit.pins"), QString());
    }
    co_return stillCurrent(guard, store, generation);
}

QCoro::Task<void> ChatPins::change(qint64 chatId, bool pin)
{
    const FolderEntity* folder = m_store.current().selectedFolder();
    if (!folder)
        co_return;
    const QString folderUuid = folder->uuid;
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    // The copy holds shared ownership across both requests, even if follow() replaces the members
    // meanwhile.
    const UseCases useCases = m_useCases;
    try {
        if (pin)
            co_await useCases.pinChat->call(chatId, folderUuid);
        else
            co_await useCases.unpinChat->call(chatId, folderUuid);
        // If the holder moved on, the pins are not read again, though the change already sent to
        // the server stands.
        if (!stillCurrent(guard, store, generation))
            co_return;
        co_await showPinsAgain(useCases.getPinnedChats, folderUuid, guard, store, generation);
    } catch (...) {
        // Only the guard is tested here, so a failure is reported even when the generation has
        // changed.
        if (guard)
            store.reportFailure(QStringLiteral("MessengerCubit.changePin"),
                                pin ? QStringLiteral("pin") : QStringLiteral("unpin"));
    }
}

// Both parameters are taken by value so that they live in the coroutine while it waits between
// requests.
QCoro::Task<void> ChatPins::reorder(QString folderUuid, QList<PinnedChatOrderUpdate> updates)
{
    if (updates.isEmpty())
        co_return;
    const quint64 generation = m_store.currentGeneration();
    const QPointer<QObject> guard = m_store.guard();
    MessengerStore& store = m_store;
    const UseCases useCases = m_useCases;
    try {
        // One after another, so the server sees them in list order.
        for (const PinnedChatOrderUpdate& update : std::as_const(updates)) {
            co_await useCases.updatePinnedChatOrder->call(update.folderItemUuid, folderUuid, update.orderIndex);
            // Checked after each request: if the generation changes during the first of three
            // updates, the other two are not sent.
            if (!stillCurrent(guard, store, generation))
                co_return;
        }
        // One read after the last update is enough, so the list is sorted once, not after every
        // index.
        co_await showPinsAgain(useCases.getPinnedChats, folderUuid, guard, store, generation);
    } catch (...) {
        // The server keeps the indexes sent so far.
        if (guard)
            store.reportFailure(QStringLiteral("MessengerCubit.reorderPins"), QStringLiteral("pinOrder"));
    }
}
