/*
 * Keeps one list of libmpv functions and builds a table of function pointers from it. The list
 * takes a macro as its argument and applies it once to each name, written without the mpv_ prefix.
 * The struct expands the list to declare its members, and MpvLibrary expands it again to look up
 * each symbol, so a name added here gains both its member and its lookup. A listed name that the
 * loaded library lacks makes the whole load fail.
 */
#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

// The libmpv client functions the player uses, resolved from the library
// loaded at run time (the program does not link it). Each entry has the
// signature of the function of the same name in the client headers.
#define HALVORY_MPV_FUNCTIONS(X)                                                                                       \
    X(client_api_version)                                                                                              \
    X(error_string)                                                                                                    \
    X(free)                                                                                                            \
    X(free_node_contents)                                                                                              \
    X(create)                                                                                                          \
    X(initialize)                                                                                                      \
    X(terminate_destroy)                                                                                               \
    X(set_option_string)                                                                                               \
    X(request_log_messages)                                                                                            \
    X(command)                                                                                                         \
    X(command_async)                                                                                                   \
    X(command_node)                                                                                                    \
    X(set_property)                                                                                                    \
    X(set_property_string)                                                                                             \
    X(get_property)                                                                                                    \
    X(observe_property)                                                                                                \
    X(wait_event)                                                                                                      \
    X(set_wakeup_callback)                                                                                             \
    X(render_context_create)                                                                                           \
    X(render_context_set_update_callback)                                                                              \
    X(render_context_update)                                                                                           \
    X(render_context_render)                                                                                           \
    X(render_context_report_swap)                                                                                      \
    X(render_context_free)

// A new table holds only null pointers until MpvLibrary fills it. It does not own the library, so
// its pointers are valid only while that library stays loaded.
struct MpvFunctions {
// For `free` this gives `decltype(&::mpv_free) free = nullptr;`. decltype takes the type without
// using the function, so the linker needs no libmpv symbol, and a signature changed in the headers
// changes the member with it.
#define HALVORY_MPV_MEMBER(name) decltype(&::mpv_##name) name = nullptr;
    HALVORY_MPV_FUNCTIONS(HALVORY_MPV_MEMBER)
#undef HALVORY_MPV_MEMBER
};
