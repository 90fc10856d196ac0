#pragma once

#include "core/models/diffing_list_model.h"
#include "domain/chats/entities/chat_entity.h"
#include "features/messenger/chat_list_row_kind.h"
#include "features/messenger/chat_row_state.h"
#include "features/messenger/view/message_preview.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class MessengerCubit;
struct ChatListChange;
struct MessengerState;

// One row of the flattened chat list, its texts worked out once per change:
// a chat, one topic of an unfolded channel, a placeholder while its topics
// load, or the button that shows more or fewer topics.
struct ShownChat {
    ChatListRowKind kind = ChatListRowKind::chat;
    qint64 chatId = 0;
    QString topicName;
    QString title;
    QString senderName;
    // The server's HTML of the newest message; the preview role converts it
    // when a delegate asks, so only rows on screen pay for it.
    qint64 messageId = 0;
    QString previewHtml;
    QString time;
    int unreadCount = 0;
    QString avatarUrl;
    QString color;
    bool isChannel = false;
    bool isPinned = false;
    bool isMuted = false;
    bool topicMuted = false;
    bool isExpanded = false;
    bool showAllTopics = false;
    bool isPinning = false;
    // The text of the chat's draft; empty when it has none.
    QString draft;

    bool operator==(const ShownChat&) const = default;
};
// Strings and scalars only: a move of rows shifts them by memmove.
Q_DECLARE_TYPEINFO(ShownChat, Q_RELOCATABLE_TYPE);

// The chats the messenger list shows (the search result, else the selected
// folder's chats), in the holder's order, flattened: under an unfolded
// channel (wide layout only) its topics by highest message id, the first 10
// unless all are shown, then a show more/less row; placeholders while the
// topics are absent. So the list view creates delegates only for the rows on
// screen, also for a channel of thousands of topics.
//
// The holder tells which chats an event changed: the model finds the moved,
// added and removed chats by their ids within the stretch that differs and
// rebuilds only the changed chats' rows. The row state lives here by chat
// id; an entry leaves with its chat, and clearing the selection folds every row.
class ChatListModel : public DiffingListModel<ShownChat, QString> {
    Q_OBJECT
    Q_PROPERTY(bool topicRows READ topicRows WRITE setTopicRows NOTIFY topicRowsChanged)
    // The colour of mentioned names in the previews (the theme's primary).
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY mentionColorChanged)
    // While set (the pointer rests on the list, a row's menu or dialog is
    // open) the chats keep the places they have: rows change in place, new
    // chats come last, and the holder's order applies once it is cleared.
    Q_PROPERTY(bool orderHeld READ orderHeld WRITE setOrderHeld NOTIFY orderHeldChanged)
public:
    enum Role {
        ChatIdRole = Qt::UserRole + 1,
        TitleRole,
        PreviewRole,
        TimeRole,
        UnreadCountRole,
        AvatarUrlRole,
        KindRole,
        TopicNameRole,
        SenderNameRole,
        ColorRole,
        IsChannelRole,
        IsPinnedRole,
        IsMutedRole,
        TopicMutedRole,
        IsExpandedRole,
        ShowAllTopicsRole,
        IsPinningRole,
        DraftRole,
    };
    Q_ENUM(Role)

    static constexpr int shownTopics = 10;
    static constexpr int placeholderTopics = 4;

    // Follows the holder's state from now on.
    explicit ChatListModel(MessengerCubit* holder, QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // Topic rows show in the wide layout only.
    bool topicRows() const { return m_topicRows; }
    void setTopicRows(bool topicRows);
    QColor mentionColor() const { return m_mentionColor; }
    void setMentionColor(const QColor& color);
    bool orderHeld() const { return m_orderHeld; }
    void setOrderHeld(bool held);
    // Where a chat row finds the text of its chat's draft (empty: none). A
    // channel's open topic is given: its draft is in the composer, not the row's.
    using DraftLookup = std::function<QString(const ChatEntity& chat, const std::optional<QString>& openTopic)>;
    // Makes a lookup over the drafts as they are now; asked once per refresh.
    using DraftSource = std::function<DraftLookup()>;
    void setDraftSource(DraftSource source);
    // The drafts changed: the chats whose draft text differs show the new one.
    void refreshDrafts();
    // The chat's title as the list shows it; empty for a chat not shown.
    Q_INVOKABLE QString chatTitle(double chatId) const;

    ChatRowState rowState(qint64 chatId) const { return m_rowStates.value(chatId); }
    // Folds or unfolds a channel's topics; an unfolding without topics loads them.
    Q_INVOKABLE void toggleExpanded(double chatId);
    Q_INVOKABLE void toggleShowAllTopics(double chatId);
    // Pins the chat when it is not pinned, else unpins it; isPinning meanwhile.
    Q_INVOKABLE void togglePin(double chatId);

    // The rows one chat shows under the given row state.
    static QList<ShownChat> chatRows(const ChatEntity& chat, const ChatRowState& state, bool topicRows);
    static ShownChat shownChat(const ChatEntity& chat);
    // "HH:mm" in local time, also for older messages.
    static QString shownTime(const QDateTime& time);

Q_SIGNALS:
    void topicRowsChanged();
    void mentionColorChanged();
    void orderHeldChanged();

protected:
    QString keyOf(const ShownChat& row) const override;
    QVariant roleData(const ShownChat& row, int role) const override;
    // The preview compares by its source, not by converting both rows.
    QList<int> changedRoles(const ShownChat& before, const ShownChat& after) const override;

private:
    // One shown chat: its id, the number of rows it takes and the value
    // they were built from (shared, so a move shifts pointers only).
    struct Block {
        qint64 chatId = 0;
        qsizetype size = 0;
        std::shared_ptr<const ChatEntity> chat;
    };

    void follow(const ChatListChange& change);
    // The holder's chats in the order shown now, new ones last.
    QList<ChatEntity> inShownOrder(const QList<ChatEntity>& chats) const;
    void show(const QList<ChatEntity>& chats, const ChatListChange& change, QList<qint64> touched);
    void rebuild(qsizetype block, const ChatEntity& chat, qsizetype firstRow);
    void rebuildChat(qint64 chatId);
    qsizetype firstRowOf(qsizetype block) const;
    void removeBlocks(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next);
    // False for a re-sort (most chats move), which starts the model anew.
    bool moveBlocks(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next,
                    const QList<qint64>& changed);
    // Moves the changed chat when the blocks first..last are `chats` rotated by
    // one, found by comparing ids alone; false for any other change.
    bool moveRotated(const QList<ChatEntity>& chats, qsizetype first, qsizetype last, const QList<qint64>& changed);
    // Moves the one chat when the others already stand in their new order.
    bool moveAlone(qsizetype first, qsizetype last, const QHash<qint64, qsizetype>& next, qint64 chatId);
    void resetTo(const QList<ChatEntity>& chats);
    void insertBlocks(const QList<ChatEntity>& chats, qsizetype first, qsizetype last);
    void setRowState(qint64 chatId, const ChatRowState& state);
    QList<ShownChat> rowsOf(const ChatEntity& chat) const;
    // While the order is held, an unfolded channel's topic rows keep the
    // order they are shown in (a message lifts its topic only afterwards).
    void keepShownTopicOrder(qint64 chatId, QList<ShownChat>& rows) const;
    // The draft the chat's row shows: none for the open direct or group
    // chat, whose composer holds it.
    QString draftOf(const ChatEntity& chat) const;
    // The conversation the pane shows; the rows of the one left and the one
    // opened are rebuilt.
    void followOpenConversation(const MessengerState& state, QList<qint64>& touched);

    MessengerCubit* m_holder;
    QList<Block> m_blocks;
    QHash<qint64, ChatRowState> m_rowStates;
    bool m_topicRows = true;
    bool m_hadSelection = false;
    bool m_orderHeld = false;
    // The chats whose topic rows were built in the held order.
    mutable QSet<qint64> m_heldTopics;
    QColor m_mentionColor;
    mutable MessagePreview m_previews;
    DraftSource m_draftSource;
    DraftLookup m_draftOf;
    // The selected chat and topic: the conversation open beside the list.
    std::optional<qint64> m_openChatId;
    std::optional<QString> m_openTopic;
};
