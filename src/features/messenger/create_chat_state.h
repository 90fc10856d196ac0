#pragma once

#include <QString>

// The state of one channel creation. Every emission is a new value.
struct CreateChatState {
    enum class Kind {
        initial,
        pending,
        // The server refused for another reason than a taken name, or the
        // request failed on its way: `message` tells.
        error,
        alreadyExistError,
    };

    Kind kind = Kind::initial;
    QString message;

    static CreateChatState initial() { return {}; }
    static CreateChatState pending() { return {Kind::pending, {}}; }
    static CreateChatState error(QString message) { return {Kind::error, std::move(message)}; }
    static CreateChatState alreadyExistError() { return {Kind::alreadyExistError, {}}; }

    friend bool operator==(const CreateChatState&, const CreateChatState&) { return false; }
};
