#pragma once

class DependencyContainer;

// Channels and drafts: data sources, repositories and use cases.
void registerChannelsAndDrafts(DependencyContainer& c);
