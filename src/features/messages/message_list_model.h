#pragma once

#include "core/models/diffing_list_model.h"
#include "features/chat/conversation_source.h"
#include "features/messages/message_list_builder.h"
#include "features/messages/messages_select_cubit.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

// The rows of one conversation's message list, newest first (index 0 is
// drawn at the bottom). It follows the conversation source it is given
// (any conversation holder offers one) and the app-wide selection: each change
// tells the views only the rows that changed and their neighbours; another
// conversation (no message in common) resets it.
class MessageListModel : public DiffingListModel<MessageListRow, qint64> {
    Q_OBJECT
    Q_PROPERTY(ConversationSource* conversation READ conversation WRITE setConversation NOTIFY conversationChanged)
    Q_PROPERTY(MessagesSelectCubit* selection READ selection WRITE setSelection NOTIFY selectionChanged)
    // 64-bit ids reach QML as doubles; -1: no row counts as own.
    Q_PROPERTY(double myUserId READ myUserIdValue WRITE setMyUserIdValue NOTIFY myUserIdChanged)
    // The row of the first unread message, -1 without one.
    Q_PROPERTY(int firstUnreadRow READ firstUnreadRow NOTIFY firstUnreadRowChanged)
    // An older page is on its way: asked here or by the holder itself.
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    // The conversation's unread messages as the chat list counts them, also
    // those not loaded: the unread marker shows this when it is more.
    Q_PROPERTY(int knownUnreadCount READ knownUnreadCount WRITE setKnownUnreadCount NOTIFY knownUnreadCountChanged)
    // Counts the conversations shown: a new one is jumped to anew.
    Q_PROPERTY(int conversationGeneration READ conversationGeneration NOTIFY conversationGenerationChanged)
public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        SenderIdRole,
        SenderFullNameRole,
        AvatarUrlRole,
        TimestampRole,
        SubjectRole,
        ContentRole,
        IsReadRole,
        IsStarredRole,
        IsCallRole,
        CallNameRole,
        ConversationTitleRole,
        ReactionCountRole,
        MessageOrderRole,
        IsNewDayRole,
        IsMyMessageRole,
        IsSelectedRole,
        SeparatorNewDayRole,
        SeparatorNewTopicRole,
        ShowUnreadMarkerRole,
        MarkerUnreadCountRole,
        // "" for a message the server has; "sending" or "failed" for an
        // own message on its way or known lost.
        DeliveryRole,
    };
    Q_ENUM(Role)
    // MessageUIOrder as QML compares it.
    enum Order { Single, First, Middle, Last, LastSingle };
    Q_ENUM(Order)

    explicit MessageListModel(QObject* parent = nullptr);
    MessageListModel(MessageListBuilder::Converter converter, QObject* parent);
    ~MessageListModel() override;

    QHash<int, QByteArray> roleNames() const override;

    // The loaded messages, oldest first.
    void setMessages(const QList<MessageEntity>& oldestFirst);
    void setMyUserId(qint64 id);
    void setSelectedIds(const QSet<qint64>& ids);

    ConversationSource* conversation() const { return m_conversation; }
    void setConversation(ConversationSource* source);
    MessagesSelectCubit* selection() const { return m_selection; }
    void setSelection(MessagesSelectCubit* selection);
    double myUserIdValue() const { return double(m_builder.myUserId()); }
    void setMyUserIdValue(double id) { setMyUserId(qint64(id)); }
    int firstUnreadRow() const;
    qint64 conversions() const { return m_builder.conversions(); }
    int conversationGeneration() const { return m_generation; }
    int knownUnreadCount() const { return m_knownUnread; }
    void setKnownUnreadCount(int count);

    // The row's message and body, for the row's views and actions.
    const MessageListRow* rowOf(qint64 messageId) const;
    Q_INVOKABLE int rowOfMessage(double messageId) const;
    // "Today", "Yesterday" or the long date of a message's local day, in the
    // current language (passed so bindings follow a language switch).
    Q_INVOKABLE QString dayLabel(double timestamp, const QString& languageCode) const;
    Q_INVOKABLE QString timeText(double timestamp) const;

    // Asks the holder for the next older page; nothing while one is on its way.
    Q_INVOKABLE void loadMore();
    // A row became more than half visible while unread: the holder batches it.
    Q_INVOKABLE void reportRead(double messageId);
    bool loadingMore() const;
    // Tests replace the holder's page load.
    void setLoader(std::function<QCoro::Task<void>()> loader) { m_loader = std::move(loader); }

Q_SIGNALS:
    void conversationChanged();
    void selectionChanged();
    void myUserIdChanged();
    void firstUnreadRowChanged();
    void loadingMoreChanged();
    void conversationGenerationChanged();
    void knownUnreadCountChanged();
    void loadMoreStarted();
    void readReported(double messageId);
    // Another message became the newest of the same conversation (one came
    // in or was sent); `own` when it is the user's.
    void newestArrived(bool own);
    // Rows came where there were none, their first unread row known; the
    // views have heard of them but not laid them out yet.
    void firstRowsArrived();

protected:
    qint64 keyOf(const MessageListRow& row) const override { return row.message.id; }
    QVariant roleData(const MessageListRow& row, int role) const override;
    QList<int> changedRoles(const MessageListRow& before, const MessageListRow& after) const override;

private:
    QString organizationBaseUrl() const;
    void pullMessages();
    void pullSelection();
    void rebuild();
    // Tells the views an update of the shapes a holder makes (see
    // MessageListChange) by working out only the rows it touched and their
    // neighbours; false where it cannot, and nothing was changed.
    bool applyChange(const QList<MessageEntity>& next);
    // The marker's row after a stretch of rows at `at` was removed or inserted.
    int markerRowAfter(qsizetype at, qsizetype removed, const QList<MessageListRow>& inserted) const;
    void setFirstUnreadRow(int row);
    // Whether message ids fall from the newest row to the oldest, as a holder
    // keeps them: a row is then found by bisection.
    bool idsDescending(qsizetype first, qsizetype last) const;
    void reindex() const;

    MessageListBuilder m_builder;
    QList<MessageEntity> m_messages;
    QPointer<ConversationSource> m_conversation;
    // The base URL of the organization the conversation was opened in.
    QString m_organizationBaseUrl;
    QPointer<MessagesSelectCubit> m_selection;
    QMetaObject::Connection m_conversationConnection;
    QMetaObject::Connection m_selectionConnection;
    // Row by message id where ids are not in order, built when first asked
    // after the rows moved; checked before use.
    mutable QHash<qint64, int> m_rowById;
    mutable bool m_rowByIdStale = true;
    bool m_descending = true;
    int m_firstUnreadRow = -1;
    bool m_loadGuard = false;
    int m_generation = 0;
    int m_knownUnread = 0;
    bool m_holderLoading = false;
    std::function<QCoro::Task<void>()> m_loader;
};
