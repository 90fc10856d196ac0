#pragma once

class DependencyContainer;

// The credential store and the local tables' access objects and data sources.
void registerLocalStore(DependencyContainer& c);
