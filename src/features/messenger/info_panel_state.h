#pragma once

#include <QObject>

namespace InfoPanel {
Q_NAMESPACE
// What the information panel of the wide layout shows.
enum class Status { closed, channelInfo, dmInfo, profileInfo };
Q_ENUM_NS(Status)
} // namespace InfoPanel

using InfoPanelStatus = InfoPanel::Status;

// Never equal to another: every status set reaches the listeners, also
// one that does not change it.
struct InfoPanelState {
    InfoPanelStatus status = InfoPanelStatus::closed;

    InfoPanelState copyWith(InfoPanelStatus next) const { return {next}; }

    friend bool operator==(const InfoPanelState&, const InfoPanelState&) { return false; }
};
