/*
 * Lends dialogs the cubits they work on and answers small questions about the selected
 * organization. The lending methods go through lease(), which takes a holder from the container
 * and hangs a lease object on the dialog, so Qt's deletion of children also ends the holder's use.
 * The numeric queries read cubit state afresh on each call and use -1 for a value that is not
 * there.
 */
#include "app/dialog_holders.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "core/utils/spawn_guarded.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/organizations/organizations_cubit.h"
#include "features/profile/profile_cubit.h"

#include <QJSEngine>

namespace {

// Keeps a dialog's holder alive as a child of the dialog; closes it with it.
class DialogHolderLease : public QObject {
public:
    DialogHolderLease(std::shared_ptr<CubitBase> holder, QObject* owner)
        : QObject(owner), m_holder(std::move(holder))
    {
    }
    // Runs while the dialog deletes its children. The holder is closed first and this share of it
    // is dropped afterwards, when the member goes.
    ~DialogHolderLease() override { m_holder->close(); }

private:
    std::shared_ptr<CubitBase> m_holder;
};

// The result points into the organization list of the cubit's state, so read it at once and do not
// keep it across a state change. Null when no id matches the selection.
const OrganizationEntity* currentOrganization(DependencyContainer& container)
{
    if (!container.isRegistered<OrganizationsCubit>())
        return nullptr;
    const OrganizationsState& state = container.get<OrganizationsCubit>()->state();
    for (const OrganizationEntity& organization : state.organizations) {
        if (organization.id == state.selectedOrganizationId)
            return &organization;
    }
    return nullptr;
}

} // namespace

DialogHolders::DialogHolders(DependencyContainer& container, QObject* parent)
    : QObject(parent), m_container(container)
{
    qRegisterMetaType<DirectMessagesCubit*>();
    qRegisterMetaType<CreateChatCubit*>();
    qRegisterMetaType<ForwardMessageCubit*>();
}

DialogHolders::~DialogHolders() = default;

template <typename T>
std::shared_ptr<T> DialogHolders::lease(QObject* owner)
{
    // A lease without an owner would have no parent to delete it, so a null owner gets no holder.
    if (!owner || !m_container.isRegistered<T>())
        return nullptr;
    std::shared_ptr<T> holder = m_container.get<T>();
    // A parentless object returned to QML may otherwise be garbage-collected by the engine,
    // although shared pointers own it.
    QJSEngine::setObjectOwnership(holder.get(), QJSEngine::CppOwnership);
    new DialogHolderLease(holder, owner);
    return holder;
}

DirectMessagesCubit* DialogHolders::directMessages(QObject* owner)
{
    std::shared_ptr<DirectMessagesCubit> holder = lease<DirectMessagesCubit>(owner);
    // The load is started but not awaited: the dialog gets its holder at once and the users follow
    // later.
    if (holder)
        spawnGuarded(holder->getUsers(), QStringLiteral("DirectMessagesCubit.getUsers"));
    return holder.get();
}

CreateChatCubit* DialogHolders::createChat(QObject* owner)
{
    return lease<CreateChatCubit>(owner).get();
}

ForwardMessageCubit* DialogHolders::forwardMessage(QObject* owner)
{
    return lease<ForwardMessageCubit>(owner).get();
}

double DialogHolders::ownUserId() const
{
    if (!m_container.isRegistered<ProfileCubit>())
        return -1;
    const ProfileState& state = m_container.get<ProfileCubit>()->state();
    // Right after a switch the profile may still be the previous organization's: with a profile of
    // organization 3 and 5 selected, the answer is -1, not a foreign id.
    if (!state.user || state.organizationId != AppConstants::selectedOrganizationId())
        return -1;
    return double(state.user->userId);
}

double DialogHolders::maxChannelNameLength() const
{
    const OrganizationEntity* organization = currentOrganization(m_container);
    return organization && organization->maxStreamNameLength ? double(*organization->maxStreamNameLength) : -1;
}

double DialogHolders::maxChannelDescriptionLength() const
{
    const OrganizationEntity* organization = currentOrganization(m_container);
    return organization && organization->maxStreamDescriptionLength
               ? double(*organization->maxStreamDescriptionLength)
               : -1;
}
