#pragma once

class DependencyContainer;

// Sign-in, the organizations store and their use cases. Every store class is
// a factory; the sign-in repository is one instance.
void registerAccounts(DependencyContainer& c);
