#include "features/messenger/info_panel_cubit.h"

namespace {

InfoPanelStatus contentFor(bool isChannel)
{
    return isChannel ? InfoPanelStatus::channelInfo : InfoPanelStatus::dmInfo;
}

} // namespace

InfoPanelCubit::InfoPanelCubit(QObject* parent) : Cubit(InfoPanelState{}, parent) {}

void InfoPanelCubit::setInfoPanelState(InfoPanel::Status status)
{
    setState(state().copyWith(status));
}

void InfoPanelCubit::toggleProfilePanel()
{
    setInfoPanelState(status() == InfoPanelStatus::profileInfo ? InfoPanelStatus::closed
                                                               : InfoPanelStatus::profileInfo);
}

void InfoPanelCubit::toggleConversationInfo(bool isChannel)
{
    setInfoPanelState(status() == InfoPanelStatus::closed ? contentFor(isChannel) : InfoPanelStatus::closed);
}

void InfoPanelCubit::followTappedChat(bool isChannel)
{
    if (status() != InfoPanelStatus::closed)
        setInfoPanelState(contentFor(isChannel));
}
