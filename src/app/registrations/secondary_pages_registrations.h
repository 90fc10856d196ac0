#pragma once

class DependencyContainer;

// The holders of the starred, mentions and reactions lists, the services
// page and the personal-account page: each page creates its own.
void registerSecondaryPages(DependencyContainer& container);
