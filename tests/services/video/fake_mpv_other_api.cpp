// A stand-in for libmpv whose client API has another major version; it has
// nothing else, as a library of another generation may lack what we need.
extern "C" __attribute__((visibility("default"))) unsigned long mpv_client_api_version()
{
    return 9ul << 16;
}
