#pragma once

class DependencyContainer;

// The extension API: services, folders, folder items and pinned chats.
void registerExtensionApi(DependencyContainer& c);
