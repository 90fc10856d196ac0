#pragma once

class DependencyContainer;

// The own profile, the organization switch and the organizations holder.
void registerOrganizationHolders(DependencyContainer& c);
