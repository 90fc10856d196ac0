#pragma once

class DependencyContainer;
class PageStack;
class QQmlEngine;

// Gives the engine its MediaViews singleton (owned by the engine) over the
// container's fetcher and shared player; without a fetcher in the container
// the views get none and show their error boxes.
void registerMediaViews(QQmlEngine& engine, DependencyContainer& container, PageStack* pages);
