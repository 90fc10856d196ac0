#pragma once

class DependencyContainer;

// Desktop notifications: the notifications holder (built at once), its
// sound player, the main window's activator and the holder views it reads.
void registerNotifications(DependencyContainer& c);
