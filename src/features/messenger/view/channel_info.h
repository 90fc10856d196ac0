#pragma once

#include "core/utils/ordered_id_set.h"
#include "features/messenger/view/member_list_model.h"

#include <QObject>
#include <QPointer>
#include <optional>

class ChannelChatCubit;
class ChannelMembersInfoCubit;

// What the channel information panel and page show of the open channel
// conversation: the title, the member count and the members with their
// presence. The members are asked for when a non-empty member set arrives
// that differs from the one asked for last; a reordering (new messages,
// typing, read marks) asks for nothing.
class ChannelInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(ChannelChatCubit* conversation READ conversation WRITE setConversation NOTIFY conversationChanged)
    Q_PROPERTY(ChannelMembersInfoCubit* members READ members WRITE setMembers NOTIFY membersChanged)
    // The open topic's name, else the channel's, else "".
    Q_PROPERTY(QString title READ title NOTIFY conversationStateChanged)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY conversationStateChanged)
    Q_PROPERTY(bool membersLoaded READ membersLoaded NOTIFY membersStateChanged)
    Q_PROPERTY(bool membersFailed READ membersFailed NOTIFY membersStateChanged)
    Q_PROPERTY(MemberListModel* memberList READ memberList CONSTANT)
public:
    explicit ChannelInfo(QObject* parent = nullptr);
    ~ChannelInfo() override;

    ChannelChatCubit* conversation() const { return m_conversation; }
    void setConversation(ChannelChatCubit* conversation);
    ChannelMembersInfoCubit* members() const { return m_members; }
    void setMembers(ChannelMembersInfoCubit* members);

    QString title() const;
    int memberCount() const;
    bool membersLoaded() const;
    bool membersFailed() const;
    MemberListModel* memberList() { return &m_memberList; }
    // The failed members' "Try again": the same members asked once more.
    Q_INVOKABLE void retryMembers();

Q_SIGNALS:
    void conversationChanged();
    void membersChanged();
    void conversationStateChanged();
    void membersStateChanged();

private:
    void loadIfNewSet();
    void showMembers();

    QPointer<ChannelChatCubit> m_conversation;
    QPointer<ChannelMembersInfoCubit> m_members;
    QMetaObject::Connection m_conversationLink;
    QMetaObject::Connection m_membersLink;
    std::optional<OrderedIdSet> m_asked;
    MemberListModel m_memberList;
};
