#pragma once

#include "features/messenger/messenger_screen_loads.h"
#include "features/messenger/messenger_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QString>
#include <QVariantList>

class DraftsCubit;
class MessengerCubit;
class RealTimeCubit;
class SettingsCubit;

// The view-local state of the messenger screen that the app-wide holder
// does not keep: the loads of the shown organization, the narrow topics
// pane, pin-order edit mode with its save, and the row taps that decide
// between unfolding, selecting and opening. The views read the holder's
// state through it and call it; it owns nothing else. One per shown screen;
// its loads start once QML has set all its collaborators.
class MessengerScreen : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("features/drafts/drafts_cubit.h")
    Q_MOC_INCLUDE("features/real_time/real_time_cubit.h")
    Q_MOC_INCLUDE("features/settings/settings_cubit.h")
    Q_PROPERTY(MessengerCubit* holder READ holder WRITE setHolder NOTIFY holderChanged)
    Q_PROPERTY(RealTimeCubit* realTime READ realTime WRITE setRealTime NOTIFY collaboratorsChanged)
    Q_PROPERTY(DraftsCubit* drafts READ drafts WRITE setDrafts NOTIFY collaboratorsChanged)
    Q_PROPERTY(SettingsCubit* settings READ settings WRITE setSettings NOTIFY collaboratorsChanged)
    // The signed-in organization to show; -1 while none.
    Q_PROPERTY(double organizationId READ organizationId WRITE setOrganizationId NOTIFY organizationChanged)
    // The organization selected (the record of the selection); -1 while none.
    // It leads the signed-in one during a switch: the screen empties at once.
    Q_PROPERTY(double selectedOrganizationId READ selectedOrganizationId WRITE setSelectedOrganizationId NOTIFY
                   selectedOrganizationChanged)
    // Built ahead and not shown yet (while the splash holds): the loads
    // wait until this turns false.
    Q_PROPERTY(bool held READ isHeld WRITE setHeld NOTIFY heldChanged)
    // The first load of the shown organization runs (the screen is a progress indicator).
    Q_PROPERTY(bool isInitialLoading READ isInitialLoading NOTIFY initialLoadingChanged)
    // The shown organization's connection is being made.
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY connectingChanged)
    Q_PROPERTY(double selectedChatId READ selectedChatId NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY stateChanged)
    Q_PROPERTY(QString selectedTopic READ selectedTopic NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelectedTopic READ hasSelectedTopic NOTIFY stateChanged)
    Q_PROPERTY(QString selectedChatTitle READ selectedChatTitle NOTIFY stateChanged)
    Q_PROPERTY(bool selectedIsChannel READ selectedIsChannel NOTIFY stateChanged)
    Q_PROPERTY(double selectedChannelId READ selectedChannelId NOTIFY stateChanged)
    Q_PROPERTY(bool selectedTopicsLoaded READ selectedTopicsLoaded NOTIFY stateChanged)
    // The selected channel's topics could not load (the pane says so).
    Q_PROPERTY(bool selectedTopicsFailed READ selectedTopicsFailed NOTIFY stateChanged)
    Q_PROPERTY(int selectedFolderIndex READ selectedFolderIndex NOTIFY stateChanged)
    Q_PROPERTY(QString selectedFolderTitle READ selectedFolderTitle NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(int mentionsUnreadCount READ mentionsUnreadCount NOTIFY stateChanged)
    Q_PROPERTY(double selfUserId READ selfUserId NOTIFY stateChanged)
    Q_PROPERTY(double mySelfChatId READ mySelfChatId NOTIFY stateChanged)
    Q_PROPERTY(int openedSection READ openedSection NOTIFY stateChanged)
    Q_PROPERTY(bool isTopicsPaneOpen READ isTopicsPaneOpen NOTIFY topicsPaneChanged)
    Q_PROPERTY(bool isPinnedOrderEditing READ isPinnedOrderEditing NOTIFY pinnedOrderChanged)
    Q_PROPERTY(bool isSavingPinnedOrder READ isSavingPinnedOrder NOTIFY pinnedOrderChanged)
public:
    explicit MessengerScreen(QObject* parent = nullptr);

    MessengerCubit* holder() const { return m_holder; }
    void setHolder(MessengerCubit* holder);
    RealTimeCubit* realTime() const { return m_loads.realTime(); }
    void setRealTime(RealTimeCubit* realTime);
    DraftsCubit* drafts() const { return m_loads.drafts(); }
    void setDrafts(DraftsCubit* drafts);
    SettingsCubit* settings() const { return m_loads.settings(); }
    void setSettings(SettingsCubit* settings);
    double organizationId() const { return double(m_loads.organizationId()); }
    void setOrganizationId(double id);
    double selectedOrganizationId() const { return m_selectedOrganizationId; }
    void setSelectedOrganizationId(double id);
    bool isInitialLoading() const { return m_loads.isInitialLoading(); }
    bool isConnecting() const { return m_loads.isConnecting(); }
    bool isHeld() const { return m_held; }
    void setHeld(bool held);
    MessengerScreenLoads& loads() { return m_loads; }

    void classBegin() override { m_completed = false; }
    void componentComplete() override;

    double selectedChatId() const;
    bool hasSelection() const;
    QString selectedTopic() const;
    bool hasSelectedTopic() const;
    QString selectedChatTitle() const;
    bool selectedIsChannel() const;
    bool selectedTopicsLoaded() const;
    bool selectedTopicsFailed() const;
    // The failed topics' "Try again".
    Q_INVOKABLE void retryTopics();
    double selectedChannelId() const;
    // The members of a direct or group chat, for opening its conversation.
    Q_INVOKABLE QVariantList chatUserIds(double chatId) const;
    int selectedFolderIndex() const;
    QString selectedFolderTitle() const;
    bool isLoading() const;
    int mentionsUnreadCount() const;
    // -1 while the own user is not loaded.
    double selfUserId() const;
    // -1 without a chat with oneself.
    double mySelfChatId() const;
    // OpenedSection: 0 chat, 1 starred, 2 mentions, 3 reactions, 4 drafts.
    int openedSection() const;
    bool isTopicsPaneOpen() const { return m_topicsPaneOpen; }
    bool isPinnedOrderEditing() const { return m_pinnedOrderEditing; }
    bool isSavingPinnedOrder() const { return m_savingPinnedOrder; }

    // A chat row's tap. Wide: a channel folds or unfolds (an unfolding loads
    // its topics, then selects it; a folding changes nothing else), another
    // chat is selected. Narrow: a channel is selected, its topics load and
    // the topics pane opens; another chat asks for its conversation.
    Q_INVOKABLE void tapChat(double chatId, bool wideLayout);
    // A wide topic row's tap: the channel and the topic are selected.
    Q_INVOKABLE void tapTopic(double chatId, const QString& topicName);
    // A narrow topic row's long press: all its messages are marked read.
    Q_INVOKABLE void readAllTopic(double chatId, const QString& topicName);
    // The back button and a folder tab close the pane and clear the
    // selection; a swipe only closes it.
    Q_INVOKABLE void closeTopicsPane(bool unselect);
    Q_INVOKABLE void selectFolder(int index);
    Q_INVOKABLE void unselectChat();
    // Edit mode of the folder's pin order; it ends only by saving.
    Q_INVOKABLE void startPinnedOrder(int folderIndex);
    Q_INVOKABLE void savePinnedOrder();
    // The right pane shows a list (OpenedSection as above) instead of a chat.
    Q_INVOKABLE void openSection(int section);

Q_SIGNALS:
    void holderChanged();
    void collaboratorsChanged();
    void organizationChanged();
    void selectedOrganizationChanged();
    void heldChanged();
    void initialLoadingChanged();
    void connectingChanged();
    // The search was emptied for a new organization: the field follows.
    void searchCleared();
    void stateChanged();
    void topicsPaneChanged();
    void pinnedOrderChanged();
    // A direct or group chat tapped in the narrow layout.
    void conversationRequested(double chatId);

private:
    QCoro::Task<void> unfoldAndSelect(qint64 chatId, qint64 channelId);
    QCoro::Task<void> save();
    QCoro::Task<void> beginPinnedOrder(int folderIndex);
    void setTopicsPaneOpen(bool open);
    void setPinnedOrder(bool editing, bool saving);
    void follow();

    // What the state properties read. A holder change that leaves all of it
    // alone (most live events) is not told: every row binds the selection,
    // and would read it again for each event.
    struct Shown {
        double selectedChatId = -1;
        bool hasSelection = false;
        QString selectedTopic;
        bool hasSelectedTopic = false;
        QString selectedChatTitle;
        bool selectedIsChannel = false;
        double selectedChannelId = -1;
        bool selectedTopicsLoaded = false;
        bool selectedTopicsFailed = false;
        int selectedFolderIndex = 0;
        QString selectedFolderTitle;
        bool isLoading = false;
        int mentionsUnreadCount = 0;
        double selfUserId = -1;
        double mySelfChatId = -1;
        int openedSection = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;

    QPointer<MessengerCubit> m_holder;
    MessengerScreenLoads m_loads;
    // Created from C++, a screen is complete at once.
    bool m_completed = true;
    bool m_held = false;
    double m_selectedOrganizationId = -1;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_followingTopics;
    bool m_topicsPaneOpen = false;
    bool m_pinnedOrderEditing = false;
    bool m_savingPinnedOrder = false;
    bool m_hadSelection = false;
    Shown m_shown;
    // Counts the user's choices (taps, folders, sections): an unfolding
    // selects its channel only if none came while its topics loaded.
    quint64 m_choices = 0;
};
