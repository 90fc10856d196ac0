#pragma once

#include "core/dependency_injection/dependency_container.h"

#include <memory>

// A use case built over the one collaborator it calls.
template <typename UseCase, typename Collaborator>
void registerUseCase(DependencyContainer& c)
{
    c.registerFactory<UseCase>([](DependencyContainer& c) { return std::make_shared<UseCase>(c.get<Collaborator>()); });
}
