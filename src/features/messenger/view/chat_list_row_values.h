#pragma once

#include "features/messenger/chat_list_model.h"

#include <QQuickItem>
#include <QString>

// The values of one row of the flattened chat list, as the model gives them,
// held in C++ for the row's view to read. In a busy organization a chat that
// a new message lifts to the top takes a reused row many times a second: its
// values written here are plain strings, where properties declared in QML
// each cost the script engine a string to allocate and later collect. The
// row is named after its kind and place ("chatRow_3", "topicRow_4",
// "showMoreRow_5") for the tests that look rows up.
class ChatListRowValues : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(int index MEMBER m_index NOTIFY indexChanged REQUIRED)
    // ChatListRowKind: chat, topic, topicPlaceholder, showMore.
    Q_PROPERTY(int kind MEMBER m_kind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(double chatId MEMBER m_chatId NOTIFY chatIdChanged REQUIRED)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged REQUIRED)
    Q_PROPERTY(QString senderName MEMBER m_senderName NOTIFY senderNameChanged REQUIRED)
    Q_PROPERTY(QString preview MEMBER m_preview NOTIFY previewChanged REQUIRED)
    Q_PROPERTY(QString time MEMBER m_time NOTIFY timeChanged REQUIRED)
    Q_PROPERTY(int unreadCount MEMBER m_unreadCount NOTIFY unreadCountChanged REQUIRED)
    Q_PROPERTY(QString avatarUrl MEMBER m_avatarUrl NOTIFY avatarUrlChanged REQUIRED)
    Q_PROPERTY(QString chatColor MEMBER m_chatColor NOTIFY chatColorChanged REQUIRED)
    Q_PROPERTY(QString topicName MEMBER m_topicName NOTIFY topicNameChanged REQUIRED)
    Q_PROPERTY(bool isChannel MEMBER m_isChannel NOTIFY isChannelChanged REQUIRED)
    Q_PROPERTY(bool isPinned MEMBER m_isPinned NOTIFY isPinnedChanged REQUIRED)
    Q_PROPERTY(bool isMuted MEMBER m_isMuted NOTIFY isMutedChanged REQUIRED)
    Q_PROPERTY(bool topicMuted MEMBER m_topicMuted NOTIFY topicMutedChanged REQUIRED)
    Q_PROPERTY(bool isExpanded MEMBER m_isExpanded NOTIFY isExpandedChanged REQUIRED)
    Q_PROPERTY(bool showAllTopics MEMBER m_showAllTopics NOTIFY showAllTopicsChanged REQUIRED)
    Q_PROPERTY(bool isPinning MEMBER m_isPinning NOTIFY isPinningChanged REQUIRED)
    Q_PROPERTY(QString draft MEMBER m_draft NOTIFY draftChanged REQUIRED)
    Q_PROPERTY(ChatListModel* rows MEMBER m_rows NOTIFY rowsChanged REQUIRED)

public:
    explicit ChatListRowValues(QQuickItem* parent = nullptr);

Q_SIGNALS:
    void indexChanged();
    void kindChanged();
    void chatIdChanged();
    void titleChanged();
    void senderNameChanged();
    void previewChanged();
    void timeChanged();
    void unreadCountChanged();
    void avatarUrlChanged();
    void chatColorChanged();
    void topicNameChanged();
    void isChannelChanged();
    void isPinnedChanged();
    void isMutedChanged();
    void topicMutedChanged();
    void isExpandedChanged();
    void showAllTopicsChanged();
    void isPinningChanged();
    void draftChanged();
    void rowsChanged();

private:
    void nameAfterPlace();

    int m_index = 0;
    int m_kind = 0;
    double m_chatId = -1;
    QString m_title;
    QString m_senderName;
    QString m_preview;
    QString m_time;
    int m_unreadCount = 0;
    QString m_avatarUrl;
    QString m_chatColor;
    QString m_topicName;
    bool m_isChannel = false;
    bool m_isPinned = false;
    bool m_isMuted = false;
    bool m_topicMuted = false;
    bool m_isExpanded = false;
    bool m_showAllTopics = false;
    bool m_isPinning = false;
    QString m_draft;
    ChatListModel* m_rows = nullptr;
};
