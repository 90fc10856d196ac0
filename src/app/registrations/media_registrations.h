#pragma once

class DependencyContainer;

// The program's one video player, which the full-screen video page plays on.
void registerMedia(DependencyContainer& container);
