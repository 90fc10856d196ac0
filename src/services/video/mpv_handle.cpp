/*
 * Creates a libmpv instance and destroys it when its last shared owner lets go.
 */
#include "services/video/mpv_handle.h"

std::shared_ptr<MpvHandle> MpvHandle::create(const MpvFunctions* functions)
{
    if (!functions)
        return nullptr;
    mpv_handle* handle = functions->create();
    if (!handle)
        return nullptr;
    // make_shared could not reach the private constructor.
    return std::shared_ptr<MpvHandle>(new MpvHandle(functions, handle));
}

MpvHandle::~MpvHandle()
{
    m_functions->terminate_destroy(m_handle);
}
