#pragma once

class DependencyContainer;

// The HTTP client factory, the database, the logger and the shell controller.
void registerCore(DependencyContainer& c);
