#pragma once

#include "core/config/organization_ref.h"
#include "domain/drafts/entities/draft_entity.h"
#include "domain/messages/entities/message_entity.h"
#include "features/drafts/drafts_cubit.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/messenger_cubit.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <memory>
#include <optional>

class ConversationCore;
class PasteCaptureService;
struct PasteCapture;

// What the direct and the channel conversation screens share: start-up,
// edit, quote and reply, paste, drop, the send action, drafts, Escape and
// the lifecycle hooks. The composer text lives in the view; the view
// mirrors it into `currentText` and applies the texts this object asks for.
// Subclasses bind it to their conversation holder.
class ConversationScreen : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(MessagesCubit* messagesCubit READ messagesCubit WRITE setMessagesCubit NOTIFY holdersChanged)
    Q_PROPERTY(MessagesSelectCubit* messagesSelect READ messagesSelect WRITE setMessagesSelect NOTIFY holdersChanged)
    Q_PROPERTY(DraftsCubit* drafts READ drafts WRITE setDrafts NOTIFY holdersChanged)
    Q_PROPERTY(MessengerCubit* messenger READ messenger WRITE setMessenger NOTIFY holdersChanged)
    // The own user's id; -1 while unknown.
    Q_PROPERTY(double myUserId READ myUserIdValue WRITE setMyUserIdValue NOTIFY holdersChanged)
    Q_PROPERTY(QString currentText READ currentText WRITE setCurrentText NOTIFY currentTextChanged)
    Q_PROPERTY(LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(bool loadFinished READ loadFinished NOTIFY loadStatusChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadStatusChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY editChanged)
    Q_PROPERTY(QString editingContent READ editingContent NOTIFY editChanged)
    // The edited message as one plain line, for the edit banner.
    Q_PROPERTY(QString editingPreview READ editingPreview NOTIFY editChanged)
    Q_PROPERTY(bool isDropOver READ isDropOver WRITE setDropOver NOTIFY dropOverChanged)
    Q_PROPERTY(bool isDraftRestored READ isDraftRestored NOTIFY draftChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // The holder's upload failure: both set, or the snack bar stays shut.
    Q_PROPERTY(QString uploadFileError READ uploadFileError NOTIFY holderStateChanged)
    Q_PROPERTY(QString uploadFileErrorName READ uploadFileErrorName NOTIFY holderStateChanged)
    // The conversation's unread messages as the chat list counts them (also
    // those not loaded); 0 for a conversation the list does not show.
    Q_PROPERTY(int chatUnreadCount READ chatUnreadCount NOTIFY chatUnreadCountChanged)

public:
    enum class LoadStatus { loading, loaded, failed };
    Q_ENUM(LoadStatus)

    explicit ConversationScreen(QObject* parent = nullptr);
    ~ConversationScreen() override;

    MessagesCubit* messagesCubit() const { return m_messages; }
    void setMessagesCubit(MessagesCubit* cubit);
    MessagesSelectCubit* messagesSelect() const { return m_select; }
    void setMessagesSelect(MessagesSelectCubit* cubit);
    DraftsCubit* drafts() const { return m_drafts; }
    void setDrafts(DraftsCubit* cubit);
    MessengerCubit* messenger() const { return m_messenger; }
    void setMessenger(MessengerCubit* cubit);
    double myUserIdValue() const { return double(m_myUserId); }
    void setMyUserIdValue(double id);
    void setPasteCapture(std::shared_ptr<PasteCaptureService> service) { m_paste = std::move(service); }

    QString currentText() const { return m_currentText; }
    void setCurrentText(const QString& text);
    LoadStatus loadStatus() const { return m_loadStatus; }
    bool loadFinished() const { return m_loadStatus != LoadStatus::loading; }
    bool loadFailed() const { return m_loadStatus == LoadStatus::failed; }
    bool isEditMode() const { return m_editingId.has_value(); }
    QString editingContent() const { return m_editingContent; }
    QString editingPreview() const;
    bool isDropOver() const { return m_dropOver; }
    void setDropOver(bool over);
    bool isDraftRestored() const { return m_draftRestored; }
    bool started() const { return m_started; }
    std::optional<DraftEntity> rememberedDraft() const { return m_draft; }
    QString uploadFileError() const;
    QString uploadFileErrorName() const;
    int chatUnreadCount() const { return m_chatUnread; }

    // Runs the start-up once the view has set the screen's inputs.
    Q_INVOKABLE void start();
    // The failed state's "Try again": the conversation loads once more.
    Q_INVOKABLE void retry();
    // The send action with the messages waiting to be quoted.
    Q_INVOKABLE void send();
    Q_INVOKABLE void editLastMessage();
    Q_INVOKABLE void editMessage(double messageId);
    // Saves the edit with the composer text; an HTTP refusal reaches
    // errorShown and edit mode stays.
    Q_INVOKABLE void submitEdit();
    Q_INVOKABLE void cancelEdit();
    // A reply: without a quote text the message waits to be quoted, with
    // one the quote goes in at the caret.
    Q_INVOKABLE void quote(double messageId, const QString& quoteText);
    // The selection footer's reply: the selected messages wait to be quoted.
    Q_INVOKABLE void replySelected();
    Q_INVOKABLE void paste();
    void handleCaptured(const PasteCapture& result);
    Q_INVOKABLE void drop(const QList<QUrl>& urls);
    // Escape: leaves selection mode, else closes the messenger's open chat.
    Q_INVOKABLE void escape();
    // The application came back to the foreground.
    Q_INVOKABLE void resume();
    // A link from the call buttons goes straight to the holder.
    Q_INVOKABLE void sendCallLink(const QString& link);
    Q_INVOKABLE void scrolledToBottom();
    // The newest message came into sight while the list is seen: the
    // conversation has been read to its end, older unread messages with it.
    Q_INVOKABLE void readToBottom();
    Q_INVOKABLE void clearUploadFileError();
    // Called by the pane or the router before the view goes: the draft
    // save starts while the holders still serve this conversation.
    Q_INVOKABLE void aboutToLeave();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void holdersChanged();
    void currentTextChanged();
    void loadStatusChanged();
    void editChanged();
    void dropOverChanged();
    void draftChanged();
    void startedChanged();
    void holderStateChanged();
    void chatUnreadCountChanged();
    // The composer text becomes `text`, the caret at its end, with focus.
    void composerTextRequested(const QString& text);
    // `text` goes in at the caret (replacing the selection).
    void insertRequested(const QString& text);
    void focusRequested();
    // The shared error snack bar.
    void errorShown(const QString& message);

protected:
    // The holder's conversation core, while there is a holder.
    virtual ConversationCore* conversation() const = 0;
    virtual QCoro::Task<void> firstLoad() = 0;
    // Whether the holder can send now (a channel must be loaded).
    virtual bool canSendNow() const { return true; }
    // Whether the screen has a composer at all (a channel without a topic
    // has none): without one nothing is typed, restored or saved.
    virtual bool hasComposer() const { return true; }
    virtual QCoro::Task<void> sendContent(QString content) = 0;
    virtual QCoro::Task<void> sendLink(QString link) = 0;
    virtual std::optional<DraftEntity> lookupDraft() const = 0;
    virtual DraftEntity draftOf(const QString& text) const = 0;
    virtual void readAll() = 0;
    // The chat row (and topic) whose unread messages this conversation
    // shows; none for a conversation the list does not show.
    virtual std::optional<qint64> listedChatId() const = 0;
    virtual std::optional<QString> listedTopic() const { return std::nullopt; }
    // Subclasses call this when they get their holder.
    void followHolder(CubitBase* holder);

    // Starts the first load and follows its outcome.
    void runFirstLoad();
    // Draft lookup at start and after a topic switch.
    void restoreDraft();
    void saveDraftNow(const DraftEntity& draft);
    void dropDraft();
    // The composer is emptied and the view told.
    void clearComposer();
    void setLoadStatus(LoadStatus status);
    // The chat list's unread count again, after the conversation changed.
    void refreshChatUnread();
    // The unread count the first page is sized for: the one the
    // conversation was opened with, else the chat list's own.
    std::optional<qint64> firstPageUnread(int given) const;
    // Drops results of work started for an earlier conversation.
    quint64 conversationGeneration() const { return m_generation; }
    void nextConversation() { ++m_generation; }
    qint64 myUserId() const { return m_myUserId; }
    // The organization the screen opened in; its drafts go there.
    const OrganizationRef& organization() const { return m_organization; }

private:
    QCoro::Task<void> sendTask(QList<MessageEntity> waiting, QString text);
    QCoro::Task<void> editTask(qint64 messageId);
    QCoro::Task<void> submitEditTask(QString text, qint64 messageId);
    QCoro::Task<void> quoteTask(qint64 messageId, QString quoteText);
    QCoro::Task<void> replyTask(QList<qint64> ids);
    QCoro::Task<void> pasteTask();
    QCoro::Task<void> loadTask(quint64 generation);
    void leaveEdit();
    void setHolderPending(bool pending);

    QPointer<MessagesCubit> m_messages;
    QPointer<MessagesSelectCubit> m_select;
    QPointer<DraftsCubit> m_drafts;
    QPointer<MessengerCubit> m_messenger;
    std::shared_ptr<PasteCaptureService> m_paste;
    qint64 m_myUserId = -1;
    QString m_currentText;
    LoadStatus m_loadStatus = LoadStatus::loading;
    std::optional<qint64> m_editingId;
    QString m_editingContent;
    bool m_dropOver = false;
    bool m_draftRestored = false;
    std::optional<DraftEntity> m_draft;
    bool m_started = false;
    bool m_left = false;
    quint64 m_generation = 0;
    QMetaObject::Connection m_holderFollow;
    QMetaObject::Connection m_messengerFollow;
    int m_chatUnread = 0;
    // The count the last read-all was asked at.
    int m_readAllAskedAt = -1;
    OrganizationRef m_organization;
};
