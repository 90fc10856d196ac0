#pragma once

class DependencyContainer;

// Messages, users and recent direct chats: data sources, repositories and use cases.
void registerChatServer(DependencyContainer& c);
