#pragma once

class DependencyContainer;

// The messenger's small holders: mute, the information panel, channel
// creation and the forward dialog's list.
void registerMessengerParts(DependencyContainer& container);
