#pragma once

// How long the conversation holders wait; tests shorten it.
struct ConversationTimings {
    // Read marks go out this long after the last one was collected.
    int readMarkDebounceMs = 500;
    // After a send left unanswered, the conversation is read for it this
    // long later, then after pauses doubling up to the longest while the
    // server stays out of reach.
    int sendCheckFirstMs = 1000;
    int sendCheckLongestMs = 30000;
};
