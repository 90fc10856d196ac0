#pragma once

#include <QObject>
#include <functional>
#include <memory>

class ChannelMembersInfoCubit;
class CorvaneServicesCubit;
class ChatOpening;
class DependencyContainer;
class DraftOpener;
class DraftsCubit;
class MessengerChats;
class LkAddressLoader;
class MentionsCubit;
class ReactionsCubit;
class StarredCubit;

// The state holders a page makes for itself: each call takes a new one from
// the container and ties it to `owner` (the page), which closes and releases
// it when the page goes away.
class PageHolders : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/corvane_services/corvane_services_cubit.h")
    Q_MOC_INCLUDE("features/lk/lk_address_loader.h")
    Q_MOC_INCLUDE("features/mentions/mentions_cubit.h")
    Q_MOC_INCLUDE("features/reactions/reactions_cubit.h")
    Q_MOC_INCLUDE("features/starred/starred_cubit.h")
    Q_MOC_INCLUDE("features/drafts/draft_opener.h")
    Q_MOC_INCLUDE("features/messages/channel_members_info_cubit.h")
    // The drafts page's Open; null while the drafts or the messenger are absent.
    Q_PROPERTY(DraftOpener* draftOpener READ draftOpener CONSTANT)
public:
    // The drafts' Open reads the app-wide drafts holder and the messenger's
    // chats through the providers, and opens through `opening`.
    PageHolders(DependencyContainer& container, std::function<DraftsCubit*()> drafts,
                std::function<MessengerChats*()> messenger, std::shared_ptr<ChatOpening> opening,
                QObject* parent = nullptr);
    ~PageHolders() override;

    DraftOpener* draftOpener();

    Q_INVOKABLE StarredCubit* starred(QObject* owner);
    Q_INVOKABLE MentionsCubit* mentions(QObject* owner);
    Q_INVOKABLE ReactionsCubit* reactions(QObject* owner);
    Q_INVOKABLE CorvaneServicesCubit* services(QObject* owner);
    Q_INVOKABLE LkAddressLoader* lk(QObject* owner);
    // The channel information panel's and page's members.
    Q_INVOKABLE ChannelMembersInfoCubit* channelMembers(QObject* owner);
    // The own user of the current organization, as the pages read it; -1
    // while the profile holds none for it.
    Q_INVOKABLE double ownUserId() const;
    // The selected organization's meeting address without trailing "/"; ""
    // when it has none that may be opened (the call buttons then show no dialog).
    Q_INVOKABLE QString meetingBaseUrl() const;

private:
    template <typename T>
    T* lease(QObject* owner);

    DependencyContainer& m_container;
    std::function<DraftsCubit*()> m_drafts;
    std::function<MessengerChats*()> m_messenger;
    std::shared_ptr<ChatOpening> m_opening;
    std::unique_ptr<DraftOpener> m_draftOpener;
};
