#pragma once

class DependencyContainer;

// The user cards' cache of the message views.
void registerMessageList(DependencyContainer& container);
