#pragma once

#include <functional>

class AuthorizationSource;
class DraftsLoader;
class OwnProfile;
class RealTimeConnections;
class UpdateRequirement;

// How the shell reaches the app-wide holders it needs. Each accessor creates
// its holder on first use and gives nullptr while that holder's subsystem is
// not part of the program.
struct ShellHolders {
    std::function<AuthorizationSource*()> authorization;
    std::function<RealTimeConnections*()> realTime;
    std::function<UpdateRequirement*()> updates;
    std::function<OwnProfile*()> profile;
    std::function<DraftsLoader*()> drafts;
};
