#pragma once

#include <exception>

// What a failed request tells of the server's side of it. Callers ask one of
// two questions: whether the server may have done what was asked (a send
// then checks before offering to send again) and whether asking the same
// again later may succeed (a draft write is then retried).
class RequestFailure {
public:
    enum class Kind {
        // No answer came: a time-out or a broken connection.
        Unanswered,
        // A 5xx reply: the server, or a gateway in front of it, failed.
        ServerFault,
        // A 429 reply: the server asks to be asked later.
        Throttled,
        // Any other reply outside 200-299, or a request cancelled or refused
        // on this side before or while it was sent.
        Refused,
        // An answer came that could not be read.
        Unreadable,
        // A fault of this program's own.
        Local,
    };

    static Kind of(const std::exception_ptr& failure);
    // A refusal or a throttled request was not done; an unreadable answer
    // means the server accepted it.
    static bool mayHaveHappened(const std::exception_ptr& failure);
    // An unreadable answer or a local fault comes out the same the next
    // time; a refusal stays a refusal.
    static bool worthRetrying(const std::exception_ptr& failure);
};
