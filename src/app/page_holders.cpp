/*
 * Supplies pages with their state holders, the draft opener and a few values of the current
 * organization. Page cubits come through lease() and end with their page, while the draft opener
 * is built on the first request that finds a drafts cubit and is then shared by later callers. The
 * opener gets callbacks for the chats and the own user, so it sees the values of the moment it
 * asks, not those of its creation.
 */
#include "app/page_holders.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/drafts/draft_opener.h"
#include "features/drafts/drafts_cubit.h"
#include "features/lk/lk_address_loader.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/call/meeting_link.h"
#include "features/mentions/mentions_cubit.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"
#include "navigation/holders/messenger_chats.h"

#include <QJSEngine>

namespace {

// Keeps a page's holder alive as a child of the page; closes it with the page.
class HolderLease : public QObject {
public:
    HolderLease(std::shared_ptr<CubitBase> holder, QObject* owner) : QObject(owner), m_holder(std::move(holder)) {}
    // Closing comes before the member gives up its share, so the holder still exists while it
    // closes.
    ~HolderLease() override { m_holder->close(); }

private:
    std::shared_ptr<CubitBase> m_holder;
};

} // namespace

PageHolders::PageHolders(DependencyContainer& container, std::function<DraftsCubit*()> drafts,
                         std::function<MessengerChats*()> messenger, std::shared_ptr<ChatOpening> opening,
                         QObject* parent)
    : QObject(parent),
      m_container(container),
      m_drafts(std::move(drafts)),
      m_messenger(std::move(messenger)),
      m_opening(std::move(opening))
{
    // QML converts the holders returned below by their registered pointer types.
    qRegisterMetaType<StarredCubit*>();
    qRegisterMetaType<MentionsCubit*>();
    qRegisterMetaType<ReactionsCubit*>();
    qRegisterMetaType<CorvaneServicesCubit*>();
    qRegisterMetaType<LkAddressLoader*>();
    qRegisterMetaType<ChannelMembersInfoCubit*>();
}

PageHolders::~PageHolders() = default;

DraftOpener* PageHolders::draftOpener()
{
    // Once built, the opener stays for the life of this object, and later calls do not consult the
    // drafts accessor again.
    if (m_draftOpener)
        return m_draftOpener.get();
    // Both the accessor and its result may be empty. Nothing is stored in that case, so a later
    // call can still succeed.
    DraftsCubit* drafts = m_drafts ? m_drafts() : nullptr;
    if (!drafts)
        return nullptr;
    // Copied so that the callback below carries its own accessor and does not need this object. A
    // missing messenger gives an empty chat list.
    auto messenger = m_messenger;
    auto chats = [messenger]() -> QList<ChatEntity> {
        MessengerChats* source = messenger ? messenger() : nullptr;
        return source ? source->chats() : QList<ChatEntity>();
    };
    // A registered opening (a test's) stands in for the conversations' opener.
    std::shared_ptr<ChatOpening> opening =
        m_container.isRegistered<ChatOpening>() ? m_container.get<ChatOpening>() : m_opening;
    // Capturing this is sound because the opener is a member and goes with the object. The user id
    // is read at each call and is -1 while no matching profile is loaded.
    m_draftOpener = std::make_unique<DraftOpener>(drafts, chats, [this] { return qint64(ownUserId()); }, opening);
    QJSEngine::setObjectOwnership(m_draftOpener.get(), QJSEngine::CppOwnership);
    return m_draftOpener.get();
}

template <typename T>
T* PageHolders::lease(QObject* owner)
{
    // The lease needs a parent to be deleted by; without an owner the holder would stay open for
    // good.
    if (!owner || !m_container.isRegistered<T>())
        return nullptr;
    std::shared_ptr<T> holder = m_container.get<T>();
    // Shared pointers decide the holder's lifetime; QML's garbage collector must leave it alone.
    QJSEngine::setObjectOwnership(holder.get(), QJSEngine::CppOwnership);
    new HolderLease(holder, owner);
    // The raw pointer stays valid after the local share ends because the lease holds another, so a
    // page must not use it beyond its own life.
    return holder.get();
}

StarredCubit* PageHolders::starred(QObject* owner) { return lease<StarredCubit>(owner); }
MentionsCubit* PageHolders::mentions(QObject* owner) { return lease<MentionsCubit>(owner); }
ReactionsCubit* PageHolders::reactions(QObject* owner) { return lease<ReactionsCubit>(owner); }
CorvaneServicesCubit* PageHolders::services(QObject* owner) { return lease<CorvaneServicesCubit>(owner); }
LkAddressLoader* PageHolders::lk(QObject* owner) { return lease<LkAddressLoader>(owner); }
ChannelMembersInfoCubit* PageHolders::channelMembers(QObject* owner)
{
    return lease<ChannelMembersInfoCubit>(owner);
}

double PageHolders::ownUserId() const
{
    if (!m_container.isRegistered<ProfileCubit>())
        return -1;
    const ProfileState& state = m_container.get<ProfileCubit>()->state();
    // A profile loaded for another organization counts as none, which keeps an old user id from
    // being used just after a switch.
    if (!state.user || state.organizationId != AppConstants::selectedOrganizationId())
        return -1;
    // QML numbers are doubles, which hold whole ids exactly up to 2^53.
    return double(state.user->userId);
}

QString PageHolders::meetingBaseUrl() const
{
    if (!m_container.isRegistered<OrganizationsCubit>())
        return {};
    const OrganizationsState& state = m_container.get<OrganizationsCubit>()->state();
    for (const OrganizationEntity& organization : state.organizations) {
        // The leading colons reach the free function that works on an organization; inside this
        // method the plain name means the method itself. If no stored organization has the
        // selected id, the loop falls through to an empty string.
        if (organization.id == state.selectedOrganizationId)
            return ::meetingBaseUrl(organization);
    }
    return {};
}
