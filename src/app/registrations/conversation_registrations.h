#pragma once

class DependencyContainer;

// The conversation holders: factories, as every screen that opens a
// conversation without the app-wide holder makes its own.
void registerConversations(DependencyContainer& container);
