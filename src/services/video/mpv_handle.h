#pragma once

#include "services/video/mpv_functions.h"

#include <memory>

// One libmpv player instance. Shared by the player object and the renderer
// of its video item, so the instance outlives the render context drawn from
// it, whichever of the two goes first.
class MpvHandle {
public:
    // Null when the library is unavailable or refuses to create a player.
    static std::shared_ptr<MpvHandle> create(const MpvFunctions* functions);
    ~MpvHandle();

    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return m_handle; }
    const MpvFunctions& fn() const { return *m_functions; }

private:
    MpvHandle(const MpvFunctions* functions, mpv_handle* handle) : m_functions(functions), m_handle(handle) {}

    const MpvFunctions* m_functions;
    mpv_handle* m_handle;
};
