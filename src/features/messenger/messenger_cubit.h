#pragma once

#include "core/config/organization_ref.h"
#include "core/shortcuts/chat_selection.h"
#include "core/state/cubit.h"
#include "core/utils/prepared_load.h"
#include "domain/real_time_events/entities/event_entities.h"
#include "features/messenger/chat_list_change.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/chat_order.h"
#include "features/messenger/folder_list_model.h"
#include "features/messenger/messenger_indexes.h"
#include "features/messenger/messenger_state.h"
#include "features/messenger/messenger_store.h"
#include "features/messenger/pinned_chat_order_update.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/messenger/topic_list_model.h"
#include "navigation/holders/messenger_chats.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>

class AddFolderUseCase;
class ChatEvents;
class ChatPins;
class ChatSearch;
class ChatTopics;
class MessengerFolders;
class MessengerSelection;
struct MessagesResponseEntity;
class DeleteFolderUseCase;
class GetAllFoldersItemsUseCase;
class GetFolderIdsForChatUseCase;
class GetFoldersUseCase;
class GetMessagesUseCase;
class GetPinnedChatsUseCase;
class GetSubscribedChannelsUseCase;
class GetTopicsUseCase;
class MultiPollingService;
class PinChatUseCase;
class ProfileCubit;
class SetFoldersForChatUseCase;
class UnpinChatUseCase;
class UpdateFolderUseCase;
class UpdateMessagesFlagsNarrowUseCase;
class UpdatePinnedChatOrderUseCase;
struct CreateFolderEntity;
struct MessagesRequestEntity;
struct MessagesResponseEntity;
struct UpdateFolderEntity;

// What the holder reads of one organization (and its read-all, folder and
// pin changes), over that organization's own client: a load or a change
// keeps the organization it began for, to its last request.
struct MessengerReaders {
    std::shared_ptr<GetMessagesUseCase> getMessages;
    std::shared_ptr<GetSubscribedChannelsUseCase> getSubscribedChannels;
    std::shared_ptr<GetTopicsUseCase> getTopics;
    std::shared_ptr<UpdateMessagesFlagsNarrowUseCase> updateMessagesFlagsNarrow;
    // The folders, their members and the selected folder's pins.
    std::shared_ptr<GetFoldersUseCase> getFolders;
    std::shared_ptr<GetAllFoldersItemsUseCase> getAllFoldersItems;
    std::shared_ptr<GetPinnedChatsUseCase> getPinnedChats;
    // The changes of the folders, their members and pins.
    std::shared_ptr<AddFolderUseCase> addFolder;
    std::shared_ptr<UpdateFolderUseCase> updateFolder;
    std::shared_ptr<DeleteFolderUseCase> deleteFolder;
    std::shared_ptr<SetFoldersForChatUseCase> setFoldersForChat;
    std::shared_ptr<GetFolderIdsForChatUseCase> getFolderIdsForChat;
    std::shared_ptr<PinChatUseCase> pinChat;
    std::shared_ptr<UnpinChatUseCase> unpinChat;
    std::shared_ptr<UpdatePinnedChatOrderUseCase> updatePinnedChatOrder;
};
using MessengerReadersFor = std::function<MessengerReaders(const OrganizationRef&)>;

// The collaborators of MessengerCubit, in the order it takes them.
struct MessengerCubitDependencies {
    std::shared_ptr<AddFolderUseCase> addFolder;
    std::shared_ptr<GetFoldersUseCase> getFolders;
    std::shared_ptr<UpdateFolderUseCase> updateFolder;
    std::shared_ptr<DeleteFolderUseCase> deleteFolder;
    std::shared_ptr<GetMessagesUseCase> getMessages;
    std::shared_ptr<GetTopicsUseCase> getTopics;
    std::shared_ptr<MultiPollingService> hub;
    std::shared_ptr<PinChatUseCase> pinChat;
    std::shared_ptr<UnpinChatUseCase> unpinChat;
    std::shared_ptr<GetPinnedChatsUseCase> getPinnedChats;
    std::shared_ptr<SetFoldersForChatUseCase> setFoldersForChat;
    std::shared_ptr<GetFolderIdsForChatUseCase> getFolderIdsForChat;
    std::shared_ptr<UpdatePinnedChatOrderUseCase> updatePinnedChatOrder;
    std::shared_ptr<ProfileCubit> profile;
    std::shared_ptr<GetSubscribedChannelsUseCase> getSubscribedChannels;
    std::shared_ptr<GetAllFoldersItemsUseCase> getAllFoldersItems;
    std::shared_ptr<UpdateMessagesFlagsNarrowUseCase> updateMessagesFlagsNarrow;
    // The organization the screens show (the composition's record of the
    // selection); each load takes it when it starts. Absent: the
    // process-wide values (fixtures).
    std::function<OrganizationRef()> selectedOrganization = {};
    // Absent: the reads above serve every organization (fixtures with one).
    MessengerReadersFor readersFor = {};
};

// The app-wide holder of the messenger screen: it loads the selected
// organization's messages, builds the chat rows from them and follows the
// server's events. The folders, the pins, the channel topics, the order and
// search, and the right pane's selection are pieces it owns: each works on
// the holder's one state through MessengerStore, and the holder alone
// announces a new state.
//
// A failed load or write reaches the debug inspection hook; one the user
// waits on or asked for is also said: the chat list's first page through
// `chatListFailed`, the rest through `failureShown` for the snack bar.
// An organization switch (resetState) starts a
// new generation: work begun for the previous organization drops its result
// after its next wait and sends nothing more, so none of its messages, pins
// or anchors reach the new organization's state or server.
class MessengerCubit : public Cubit<MessengerState>,
                       public ChatSelection,
                       public MessengerChats,
                       private MessengerStore {
    Q_OBJECT
    Q_PROPERTY(ChatListModel* chatList READ chatList CONSTANT)
    Q_PROPERTY(FolderListModel* folderList READ folderList CONSTANT)
    Q_PROPERTY(TopicListModel* topicList READ topicList CONSTANT)
    Q_PROPERTY(PinnedEditModel* pinnedEdit READ pinnedEdit CONSTANT)
    // The chat list's first page failed and none has come since.
    Q_PROPERTY(bool chatListFailed READ chatListFailed NOTIFY chatListFailedChanged)
public:
    explicit MessengerCubit(MessengerCubitDependencies dependencies,
                            std::chrono::milliseconds foldersPollInterval = std::chrono::seconds(60),
                            QObject* parent = nullptr);
    ~MessengerCubit() override;

    // The chat list of the selected organization, for the messenger screen
    // when it shows and whenever the selection changes: the own user, the
    // folders and the first page together, the unread messages, then the
    // older pages in the background. Another organization than the one
    // loaded resets the state (and the search) first; the one loaded or
    // loading already is left alone, so the screen may call this freely.
    Q_INVOKABLE void loadChatList();
    // The messenger screen runs the selected organization's loads itself:
    // a later loadChatList for it starts nothing more.
    void adoptChatListLoad();
    // The selected organization's first loads (the own user, the folders,
    // the first page), started while the splash holds so the messenger
    // screen finds them done or under way at its first show.
    void prepareFirstLoad();
    // The messenger screen's first loads: the prepared ones when they are of
    // the selected organization and this state and did not fail, else
    // loaded now.
    QCoro::Task<void> firstLoad();
    bool chatListFailed() const { return m_chatListFailed; }
    // The failed chat list's "Try again": its loads once more, unless they run.
    Q_INVOKABLE void retryChatList();
    // The last first page asked for this generation failed (a refused key,
    // no network): the list shows what came before it, nothing new.
    bool firstPageFailed() const { return m_anchors.firstPageFailed; }
    // The organization whose chat list the holder last loaded or adopted.
    std::optional<qint64> chatListOrganizationId() const { return m_chatListOrganizationId; }
    ChatListModel* chatList() const { return m_chatList; }
    PinnedEditModel* pinnedEdit() const { return m_pinnedEdit; }

    // Loading.
    QCoro::Task<void> getInitialMessages();
    QCoro::Task<void> getUnreadMessages();
    // Older pages, one after another, until the oldest is found, five pages
    // were loaded or one fails.
    QCoro::Task<void> lazyLoadAllMessages();
    // Nothing while the selected organization's connection is active, unless
    // forced (the connection has just come back and the gap's events are lost).
    QCoro::Task<void> getMessagesAfterLoseConnection(bool force = false);
    QCoro::Task<void> addChannelById(qint64 channelId);

    // Order and search.
    void applyChatSortingPreferences(bool prioritizePersonalUnread, bool prioritizeUnmutedUnreadChannels);
    Q_INVOKABLE void searchChats(const QString& query);

    // Pins of the selected folder.
    QCoro::Task<void> getPinnedChats();
    QCoro::Task<void> pinChat(qint64 chatId);
    QCoro::Task<void> unpinChat(qint64 chatId);
    QCoro::Task<void> reorderPinnedChats(QString folderUuid, QList<PinnedChatOrderUpdate> updates);

    // Folders.
    QCoro::Task<void> loadFolders();
    QCoro::Task<void> selectFolder(int index);
    QCoro::Task<void> addFolder(CreateFolderEntity folder);
    QCoro::Task<void> updateFolder(UpdateFolderEntity folder);
    // Never the system folder.
    QCoro::Task<void> deleteFolder(FolderEntity folder);
    // Makes the chat a member of exactly these user folders.
    QCoro::Task<void> setFoldersForChat(QStringList folderUuids, qint64 chatId);
    // Its failures reach the caller.
    QCoro::Task<QStringList> getFolderIdsForChat(qint64 chatId);
    FolderListModel* folderList() const { return m_folderList; }
    // The folder strip's tap.
    Q_INVOKABLE void chooseFolder(int index);

    // Topics and read-all.
    // Loads the channel's topics into its chat row; a call while the
    // channel's topics load waits for that load instead of asking again.
    QCoro::Task<void> getChannelTopics(qint64 channelId);
    // Selects the channel's chat, loads its topics, selects the refreshed chat.
    QCoro::Task<void> loadTopics(qint64 channelId);
    QCoro::Task<void> readAllMessages(qint64 chatId, std::optional<QString> topicName = std::nullopt);
    bool isLoadingTopics(qint64 channelId) const;
    // The channel's last topic load failed and none has come since.
    bool topicsFailed(qint64 channelId) const;
    // The chat row of the channel; null when the list has none.
    const ChatEntity* chatOfChannel(qint64 channelId) const;
    TopicListModel* topicList() const { return m_topicList; }
    // A tapped chat row: a channel shows its topics (and loads them), any
    // other chat is selected.
    Q_INVOKABLE void openChatTopics(double chatId);

    // Selection and sections.
    void selectChat(const ChatEntity& chat, const std::optional<QString>& selectedTopic = std::nullopt) override;
    void unselectChat() override;
    void openChatFromMessage(const MessageEntity& message);
    void openSection(OpenedSection section);
    void createEmptyChat(const OrderedIdSet& userIds) override;
    QList<ChatEntity> chats() const override { return state().chats; }
    void resetState();
    // Signed out of that organization: when its chat list is the one held,
    // every row, folder and selection goes, and the next sign-in loads it anew.
    void closeAccount(qint64 organizationId);
    void getUser();

    bool hasSelectedChat() const override { return state().selectedChat.has_value(); }
    bool hasUsersIds() const override { return !state().usersIds.isEmpty(); }

    const QString& searchQuery() const;
    bool hasChat(qint64 chatId) const { return m_indexes.chatRow(chatId).has_value(); }
    // The unread messages the list counts for the chat, or for one of its
    // topics; 0 for a chat it does not show.
    qsizetype unreadCountOf(qint64 chatId, const std::optional<QString>& topicName = std::nullopt) const;
    // The state's mentionsUnreadCount, kept as the messages change.
    int mentionsUnreadCount() const { return m_indexes.mentionsUnread(); }

protected:
    // Emits a state with the indexes brought in line with it.
    void publish(MessengerState next) override;
    // Every new state goes through publish: the chat list hears of it only there.
    void setState(MessengerState next) { publish(std::move(next)); }
    // The same, with the folders' unread ids counted afresh from its chats
    // (a state from outside the holder's own steps).
    void publishCounted(MessengerState next)
    {
        recountFolders(next);
        publish(std::move(next));
    }
    qint64 newestLoadedMessageId() const { return m_anchors.newestLoadedMessageId; }
    void setNewestLoadedMessageId(qint64 id) { m_anchors.newestLoadedMessageId = id; }

Q_SIGNALS:
    // Comes just before every stateChanged: what the new state changed in
    // the chat rows.
    void chatListChanged(const ChatListChange& change);
    // A channel's topic load ended (a waiting second load goes on then).
    void topicLoadEnded(qint64 channelId);
    void chatListFailedChanged();
    // What failed, in the interface language, for the snack bar.
    void failureShown(const QString& text);

private:
    struct Anchors {
        qint64 oldestLoadedMessageId = 0;
        qint64 newestLoadedMessageId = -1;
        int lazyLoadPageCount = 0;
        // The last first page asked failed (a key refused, no network).
        bool firstPageFailed = false;
    };

    // What the pieces read and write of the holder.
    const MessengerState& current() const override { return state(); }
    MessengerState take() override;
    const MessengerIndexes& indexes() const override { return m_indexes; }
    std::optional<qint64> shownOrganizationId() const override;
    std::optional<qint64> loadsOrganizationId() const override;
    quint64 currentGeneration() const override { return generation(); }
    QPointer<QObject> guard() override;
    QCoro::Task<bool> showSelectedFolder(quint64 generation) override;

    // Emits a state whose indexes the caller kept in step, with what it changed.
    void publishSynced(MessengerState next, const ChatListChange& change);
    // Emits a state in which only the one chat's row content changed.
    void publishChatChanged(MessengerState next, qint64 chatId) override;
    // Tells the chat list and the views that the state changed.
    void announce(const ChatListChange& change);
    static ChatListChange changeBetween(const MessengerState& previous, const MessengerState& next);
    // Gathers the publications of one real-time event into one emission.
    void beginBatch();
    void endBatch();
    bool isSelectedOrganization(qint64 organizationId) const;
    // Inside a catch: hands the failure to the debug inspection hook and,
    // with a text key, tells the user what failed.
    void reportFailure(const QString& where, const QString& textKey = QString()) override;
    void setChatListFailed(bool failed);
    OrganizationRef selectedOrganization() const;
    // The organization the next loads are for: the selected one, read now,
    // with its own readers.
    void followSelectedOrganization();
    // The channel's folder counts follow a change of its or its topics' mute.
    void channelMuteChanged(qint64 channelId);
    std::optional<qint64> selfUserId() const;
    // Sorting events place the changed chats (and those re-dated since) anew.
    void applyEvent(MessengerState next, const ChatEvents& events, bool sorts);
    bool isCurrent(quint64 generation) const override { return !isClosed() && generation == this->generation(); }
    static bool stillCurrent(const QPointer<MessengerCubit>& self, quint64 generation)
    {
        return self && self->isCurrent(generation);
    }

    void onProfileStateChanged();
    // Each drops an event of another organization than the selected one
    // and ends with one emission; no event sorts or recounts the whole list.
    void onMessageEvents(const MessageEventPtr& event);
    void onMessageFlagsEvents(const UpdateMessageFlagsEventPtr& event);
    void onSubscriptionEvents(const SubscriptionEventPtr& event);
    void onDeleteEvents(const DeleteMessageEventPtr& event);
    void takeSelfUser(const UserEntity& user);
    void onUpdateMessageEvents(const UpdateMessageEventPtr& event);
    void onUserTopicEvents(const UserTopicEventPtr& event);
    // After a change of one chat's unread set (the chat as the state holds
    // it now; a chat that is gone counts as none unread): the folders that
    // hold it follow, the others stay as they are.
    void chatUnreadChanged(qint64 chatId);
    std::optional<UserEntity> profileUserOfSelectedOrganization() const;
    // The profile's load of the own user, when the holder has none yet.
    std::optional<QCoro::Task<void>> loadOwnUser();

    void createChatsFromMessages(const QList<MessagePtr>& messages);
    void sortChats() override;
    void filterChatsByFolder() override;
    QSet<qint64> heldUnreadIds() const;
    void dropReadElsewhere(const MessagesResponseEntity& unreadReply, const QSet<qint64>& heldUnread);
    // Counts the folders' unread ids afresh over the chats of `next`.
    void recountFolders(MessengerState& next);
    // Read-all's change of the list: the chat's (or the topic's) unread ids go.
    void clearReadAll(qint64 chatId, const std::optional<QString>& topicName);


    QCoro::Task<void> loadChatListTask();
    QCoro::Task<void> loadFirstPage();
    // loadFirstPage, saying whether the first page came.
    QCoro::Task<bool> tryFirstPage();
    std::optional<PreparedLoad::Key> firstLoadKey() const;

    // One older page; false when the chain ends.
    QCoro::Task<bool> loadOlderPage(quint64 generation);
    void endOlderPages();

    MessengerCubitDependencies m_deps;
    MessengerIndexes m_indexes;
    Anchors m_anchors;
    // What the publications of the running event changed, announced at its end.
    ChatListChange m_batchChange;
    int m_batchDepth = 0;
    bool m_batchDirty = false;
    ChatListModel* m_chatList = nullptr;
    FolderListModel* m_folderList = nullptr;
    TopicListModel* m_topicList = nullptr;
    PinnedEditModel* m_pinnedEdit = nullptr;
    std::optional<qint64> m_chatListOrganizationId;
    // The organization of the current generation's loads.
    OrganizationRef m_organization;
    // The generation whose chat list load runs.
    std::optional<quint64> m_chatListLoadGeneration;
    PreparedLoad m_preparedFirstLoad;
    bool m_chatListFailed = false;
    bool m_chatListRetrying = false;
    // The jobs the holder hands over; each publishes through it.
    std::unique_ptr<MessengerFolders> m_folders;
    std::unique_ptr<ChatPins> m_pins;
    std::unique_ptr<ChatTopics> m_topics;
    std::unique_ptr<ChatSearch> m_search;
    std::unique_ptr<MessengerSelection> m_selection;
};
