#pragma once

// The log holder's only state, held from start to end.
struct LogsInitial {
    bool operator==(const LogsInitial&) const = default;
};

using LogsState = LogsInitial;
