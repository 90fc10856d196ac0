#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/all_chats/entities/pinned_chat_entity.h"
#include "domain/chats/entities/chat_entity.h"
#include "features/messenger/pinned_chat_order_update.h"
#include "features/messenger/view/message_preview.h"

#include <QColor>
#include <QList>
#include <QString>

class MessengerCubit;

// One row of the pin-order edit list.
struct PinnedEditRow {
    qint64 chatId = 0;
    QString title;
    QString senderName;
    QString preview;  // styled text of the newest message
    QString avatarUrl;
    QString color;
    bool isChannel = false;

    bool operator==(const PinnedEditRow&) const = default;
};

// The pinned chats of the shown list in the order the user makes by
// dragging. The list starts from the shown chats and the selected folder's
// pin records; each move hands the whole new order to the updates, which a
// save sends. The edited order is kept after editing ends, until another
// folder is selected.
class PinnedEditModel : public DiffingListModel<PinnedEditRow> {
    Q_OBJECT
    Q_PROPERTY(bool hasUpdates READ hasUpdates NOTIFY updatesChanged)
    // The colour of mentioned names in the previews (the theme's primary).
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY mentionColorChanged)
public:
    enum Role { ChatIdRole = Qt::UserRole + 1, TitleRole, SenderNameRole, PreviewRole, AvatarUrlRole, ColorRole, IsChannelRole };
    Q_ENUM(Role)

    explicit PinnedEditModel(MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // Edit mode starts: the edited list when there is one, else a fresh one
    // from the pinned chats the list shows (with a search, only those found;
    // their order indexes then count from 0 among them).
    Q_INVOKABLE void begin();
    // Edit mode ends: the local order goes, the next edit starts afresh
    // from the folder's pins as they are then.
    Q_INVOKABLE void end();
    // A drop: the row at `from` goes before the row that was at `to` (`to`
    // counted before the row is taken out, so the end is the row count).
    Q_INVOKABLE void move(int from, int to);
    // Sends the last order to the folder it was made in.
    Q_INVOKABLE void save();

    QColor mentionColor() const { return m_mentionColor; }
    void setMentionColor(const QColor& color);

    const QList<PinnedChatOrderUpdate>& updates() const { return m_updates; }
    // The folder the order was made in; empty when none is selected.
    const QString& folderUuid() const { return m_folderUuid; }
    bool hasUpdates() const { return !m_updates.isEmpty(); }

    // The edit list's first order: with no pin records, the shown chats
    // flagged pinned; otherwise the shown chats that have a record, by their
    // records alone (ties keep the list's order).
    static QList<ChatEntity> pinnedChatsForEdit(const QList<ChatEntity>& chats, const QList<PinnedChatEntity>& pins);
    // The list after a drop: the row at `from` goes before the row that was
    // at `to` (counted before the row leaves); out-of-range moves change nothing.
    static QList<ChatEntity> moved(QList<ChatEntity> chats, int from, int to);
    // The order indexes of the whole list, from 0, for the chats that have a record.
    static QList<PinnedChatOrderUpdate> buildPinnedOrderUpdates(const QList<ChatEntity>& chats,
                                                                const QList<PinnedChatEntity>& pins);

Q_SIGNALS:
    void updatesChanged();
    void mentionColorChanged();

protected:
    qint64 keyOf(const PinnedEditRow& row) const override { return row.chatId; }
    QVariant roleData(const PinnedEditRow& row, int role) const override;

private:
    void follow();
    void showChats();
    QString selectedFolderUuid() const;

    MessengerCubit* m_holder;
    QList<ChatEntity> m_chats;
    bool m_edited = false;
    QString m_folderUuid;
    QList<PinnedChatOrderUpdate> m_updates;
    QColor m_mentionColor;
    MessagePreview m_previews{200};
};
