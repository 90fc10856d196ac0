#pragma once

class DependencyContainer;

// What the profile and log pages use beyond the app-wide holders: the
// profile's sound and language preferences, the log page's actions and the
// desktop's way to pass a file on.
void registerSettingsScreens(DependencyContainer& container);
