#pragma once

// Arrow Up in an empty composer with the mention popup closed.
struct EditLastMessageIntent {
    bool operator==(const EditLastMessageIntent&) const = default;
};

// Escape in the composer while a message is being edited.
struct CancelEditMessageIntent {
    bool operator==(const CancelEditMessageIntent&) const = default;
};
