#pragma once

// How long the conversation holders wait; tests shorten it.
struct ConversationTimings {
    // Read marks go out this long after the last one was collected.
    int readMarkDebounceMs = 500;
};
