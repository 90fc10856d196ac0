#pragma once

// Arrow keys in the composer while the mention popup is open.
struct MentionNavIntent {
    enum class Direction { up, down };
    Direction direction = Direction::down;

    bool operator==(const MentionNavIntent&) const = default;
};

// Enter in the composer while the mention popup is open.
struct MentionSelectIntent {
    bool operator==(const MentionSelectIntent&) const = default;
};
