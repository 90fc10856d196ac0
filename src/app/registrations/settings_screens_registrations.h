#pragma once

class DependencyContainer;

// What the profile, version chooser and log pages use beyond the app-wide
// holders: the profile's sound and language preferences.
void registerSettingsScreens(DependencyContainer& container);
