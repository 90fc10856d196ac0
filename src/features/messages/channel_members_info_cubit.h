#pragma once

#include "core/state/cubit.h"
#include "core/utils/ordered_id_set.h"
#include "features/messages/channel_members_info_state.h"

#include <QCoro/QCoroTask>
#include <memory>

class GetAllPresencesUseCase;
class GetUsersUseCase;

// The members of a channel with their presence, for the channel information
// page and panel, which create the holder and close it with themselves.
class ChannelMembersInfoCubit : public Cubit<ChannelMembersInfoState> {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY stateChanged)
public:
    ChannelMembersInfoCubit(std::shared_ptr<GetUsersUseCase> getUsers,
                            std::shared_ptr<GetAllPresencesUseCase> getAllPresences, QObject* parent = nullptr);
    ~ChannelMembersInfoCubit() override;

    // Loading, then the members in the reply's order, each idle at 0 unless
    // their presence has an aggregated detail. Failures end in the failure
    // kind and the debug hook; nothing is passed on.
    QCoro::Task<void> getUsers(OrderedIdSet memberIds);

    int kind() const { return int(state().kind); }

private:
    std::shared_ptr<GetUsersUseCase> m_getUsers;
    std::shared_ptr<GetAllPresencesUseCase> m_getAllPresences;
};
