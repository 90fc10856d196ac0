#pragma once

#include "core/state/cubit.h"
#include "features/messenger/info_panel_state.h"

// Which content the information panel beside the conversation shows: one
// instance for the whole program, closed at start; an organization switch
// leaves it as it is.
class InfoPanelCubit : public Cubit<InfoPanelState> {
    Q_OBJECT
    Q_PROPERTY(InfoPanel::Status status READ status NOTIFY stateChanged)
public:
    explicit InfoPanelCubit(QObject* parent = nullptr);

    InfoPanelStatus status() const { return state().status; }

    Q_INVOKABLE void setInfoPanelState(InfoPanel::Status status);
    // The app bar's profile button: the profile, or closed when it shows.
    Q_INVOKABLE void toggleProfilePanel();
    // A conversation's information control: its kind of content when the
    // panel is closed, else closed (also when another content shows).
    Q_INVOKABLE void toggleConversationInfo(bool isChannel);
    // A chat tapped in the list: an open panel follows the chat's kind; a
    // closed one stays closed.
    Q_INVOKABLE void followTappedChat(bool isChannel);
};
