#pragma once

#include <chrono>
#include <functional>
#include <random>

// Every wait of a real-time connection, injectable so tests run at millisecond scale.
struct RealTimeTimings {
    std::chrono::milliseconds initialDelay{1000};
    std::chrono::milliseconds maxDelay{20000};
    // How long a queue deletion at shutdown may take before it is given up
    // (the server drops an unpolled queue on its own later).
    std::chrono::milliseconds shutdownGrace{2000};
    // The extra wait added to each back-off step: 0 to 299 ms by default.
    std::function<std::chrono::milliseconds()> jitter = [] {
        thread_local std::mt19937 generator{std::random_device{}()};
        return std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 299)(generator));
    };
};
