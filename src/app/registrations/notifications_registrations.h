#pragma once

class DependencyContainer;

// Desktop notifications: the notifications holder, its sound player, the
// main window's activator and the views of the holders it reads.
void registerNotifications(DependencyContainer& c);
