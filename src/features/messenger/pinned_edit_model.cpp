/*
 * Holds a working copy of the selected folder's pinned chats while the user reorders them, and
 * offers it as list rows. begin fills the copy, move reorders it and rebuilds the updates, save
 * hands those to the holder, and end empties everything. The holder's state changes are followed
 * only to notice another folder, so an arriving message does not disturb the order being edited.
 */
#include "features/messenger/pinned_edit_model.h"

#include "core/utils/spawn_guarded.h"
#include "features/messenger/chat_order.h"
#include "features/messenger/messenger_cubit.h"

#include <QHash>
#include <iterator>
#include <algorithm>

PinnedEditModel::PinnedEditModel(MessengerCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder), m_folderUuid(selectedFolderUuid())
{
    connect(holder, &CubitBase::stateChanged, this, &PinnedEditModel::follow);
}

QHash<int, QByteArray> PinnedEditModel::roleNames() const
{
    return {{ChatIdRole, "chatId"},       {TitleRole, "title"},        {SenderNameRole, "senderName"},
            {PreviewRole, "preview"},     {AvatarUrlRole, "avatarUrl"}, {ColorRole, "chatColor"},
            {IsChannelRole, "isChannel"}};
}

QVariant PinnedEditModel::roleData(const PinnedEditRow& row, int role) const
{
    switch (role) {
    case ChatIdRole: return row.chatId;
    case TitleRole: return row.title;
    case SenderNameRole: return row.senderName;
    case PreviewRole: return row.preview;
    case AvatarUrlRole: return row.avatarUrl;
    case ColorRole: return row.color;
    case IsChannelRole: return row.isChannel;
    default: return {};
    }
}

void PinnedEditModel::setMentionColor(const QColor& color)
{
    if (color == m_mentionColor)
        return;
    m_mentionColor = color;
    // The colour is part of the styled preview text, so the rows are built anew.
    showChats();
    Q_EMIT mentionColorChanged();
}

QString PinnedEditModel::selectedFolderUuid() const
{
    const MessengerState& state = m_holder->state();
    const int index = state.selectedFolderIndex;
    // An empty uuid stands for no selected folder; save sends nothing for it.
    return index >= 0 && index < state.folders.size() ? state.folders[index].uuid : QString();
}

void PinnedEditModel::follow()
{
    // Another folder drops the edited order.
    const QString folderUuid = selectedFolderUuid();
    if (folderUuid == m_folderUuid)
        return;
    m_folderUuid = folderUuid;
    m_edited = false;
    m_chats.clear();
    m_updates.clear();
    showChats();
    Q_EMIT updatesChanged();
}

void PinnedEditModel::begin()
{
    // Once a row was moved, a repeated begin must not overwrite the user's order. Before the first
    // move it reloads the chats.
    if (m_edited)
        return;
    const MessengerState& state = m_holder->state();
    m_chats = pinnedChatsForEdit(state.visibleChats(), state.pinnedChats);
    showChats();
}

void PinnedEditModel::end()
{
    m_edited = false;
    m_chats.clear();
    m_updates.clear();
    showChats();
    Q_EMIT updatesChanged();
}

void PinnedEditModel::move(int from, int to)
{
    // A target is a gap between rows, so it may equal the size, meaning behind the last row; a
    // source may not.
    if (from < 0 || from >= m_chats.size() || to < 0 || to > m_chats.size())
        return;
    m_chats = moved(std::move(m_chats), from, to);
    m_edited = true;
    // Computed against the holder's present pins, so a chat unpinned since begin gets no update.
    m_updates = buildPinnedOrderUpdates(m_chats, m_holder->state().pinnedChats);
    showChats();
    Q_EMIT updatesChanged();
}

void PinnedEditModel::save()
{
    if (m_updates.isEmpty() || m_folderUuid.isEmpty())
        return;
    // The edited order and its updates stay in place after sending, until end or another folder
    // clears them.
    spawnGuarded(m_holder->reorderPinnedChats(m_folderUuid, m_updates), QStringLiteral("pinned order"));
}

void PinnedEditModel::showChats()
{
    QList<PinnedEditRow> rows;
    rows.reserve(m_chats.size());
    for (const ChatEntity& chat : std::as_const(m_chats)) {
        rows.append({chat.chatId, chat.displayTitle, chat.lastMessageSenderName,
                     m_previews.styledText(chat.lastMessageId, chat.lastMessagePreview, m_mentionColor),
                     chat.avatarUrl.value_or(QString()),
                     chat.colorString.value_or(QString()), chat.type == ChatType::channel});
    }
    setRows(rows);
}

QList<ChatEntity> PinnedEditModel::moved(QList<ChatEntity> chats, int from, int to)
{
    if (from < 0 || from >= chats.size() || to < 0 || to > chats.size())
        return chats;
    const ChatEntity row = chats.takeAt(from);
    // Taking the row out shifts later gaps down by one. With rows 10, 20, 30, 40, moving from 0 to
    // 3 leaves 20, 30, 40 and inserts at 2, giving 20, 30, 10, 40. Moving upwards needs no
    // correction.
    chats.insert(from < to ? to - 1 : to, row);
    return chats;
}

QList<ChatEntity> PinnedEditModel::pinnedChatsForEdit(const QList<ChatEntity>& chats,
                                                      const QList<PinnedChatEntity>& pins)
{
    QList<ChatEntity> result;
    // Without pin entries the chats' own pinned flags decide, in the order given. Reordering these
    // yields no updates, as an update needs the pin's id.
    if (pins.isEmpty()) {
        std::copy_if(chats.cbegin(), chats.cend(), std::back_inserter(result),
                     [](const ChatEntity& chat) { return chat.isPinned; });
        return result;
    }
    QHash<qint64, const PinnedChatEntity*> pinOf;
    // The hash points into pins, which must stay unchanged while it is used. Of two pins for one
    // chat the later wins.
    for (const PinnedChatEntity& pin : pins)
        pinOf.insert(pin.chatId, &pin);
    for (const ChatEntity& chat : chats) {
        if (pinOf.contains(chat.chatId))
            result.append(chat);
    }
    // Stable, so chats whose pins compare equal keep their order from the chat list. Both lookups
    // find a pin, as the loop above kept only such chats.
    std::stable_sort(result.begin(), result.end(), [&](const ChatEntity& a, const ChatEntity& b) {
        return ChatOrder::comparePinnedMeta(pinOf.value(a.chatId), pinOf.value(b.chatId)) < 0;
    });
    return result;
}

QList<PinnedChatOrderUpdate> PinnedEditModel::buildPinnedOrderUpdates(const QList<ChatEntity>& chats,
                                                                      const QList<PinnedChatEntity>& pins)
{
    QList<PinnedChatOrderUpdate> updates;
    if (chats.isEmpty() || pins.isEmpty())
        return updates;
    QHash<qint64, const PinnedChatEntity*> pinOf;
    for (const PinnedChatEntity& pin : pins)
        pinOf.insert(pin.chatId, &pin);
    for (qsizetype i = 0; i < chats.size(); ++i) {
        // The index is the row in chats, not a count of updates: if the second of three chats has
        // no pin, the others get 0 and 2.
        if (const PinnedChatEntity* pin = pinOf.value(chats[i].chatId, nullptr))
            updates.append(PinnedChatOrderUpdate{pin->id, qint64(i)});
    }
    return updates;
}
