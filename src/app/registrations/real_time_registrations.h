#pragma once

class DependencyContainer;

// The per-organization event queues and their app-wide holder.
void registerRealTime(DependencyContainer& c);
