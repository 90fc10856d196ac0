/*
 * Stores a type-erased builder per type and turns lookups into objects. Registration fills the
 * map; resolve then either runs the builder, for a factory, or builds once and keeps the result. A
 * finished singleton is referenced both by its registration and by the creation list, which fixes
 * the release order. A singleton is recorded after its builder returns, so the dependencies it
 * looked up stand before it and outlive it in the list.
 */
#include "core/dependency_injection/dependency_container.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif
#include <cstdlib>

namespace {
DependencyContainer* g_current = nullptr;
}

DependencyContainer::DependencyContainer() = default;

DependencyContainer::~DependencyContainer()
{
    // If another container has become current since, it stays current.
    if (g_current == this)
        g_current = nullptr;
    // The creation list holds a reference to every singleton: drop the
    // registrations' references first, then release newest first, since later
    // singletons may hold earlier ones.
    for (auto& [type, registration] : m_registrations)
        registration.instance.reset();
    // Popped one by one because clearing a vector does not promise back-to-front destruction.
    while (!m_created.empty())
        m_created.pop_back();
}

DependencyContainer& DependencyContainer::current()
{
    if (!g_current)
        throw StateError(QStringLiteral("No dependency container is current"));
    return *g_current;
}

bool DependencyContainer::hasCurrent()
{
    return g_current != nullptr;
}

void DependencyContainer::makeCurrent()
{
    g_current = this;
}

QString DependencyContainer::typeName(std::type_index type)
{
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates the name with malloc, hence the free below.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        QString name = QString::fromUtf8(demangled);
        std::free(demangled);
        return name;
    }
#endif
    return QString::fromUtf8(type.name());
}

void DependencyContainer::add(std::type_index type, Kind kind, ErasedBuilder build)
{
    auto it = m_registrations.find(type);
    if (it != m_registrations.end()) {
        // Callers may already hold the built object, so a replacement would leave two in use. An
        // unbuilt entry may be replaced and keeps its place in m_order.
        if (it->second.instance)
            throw StateError(QStringLiteral("Cannot replace a singleton already built: ") + typeName(type));
        it->second = Registration{kind, std::move(build), nullptr, false};
        return;
    }
    m_registrations.emplace(type, Registration{kind, std::move(build), nullptr, false});
    m_order.push_back(type);
}

QStringList DependencyContainer::creationOrder() const
{
    QStringList names;
    for (std::type_index type : m_createdTypes)
        names.append(typeName(type));
    return names;
}

void DependencyContainer::addInstance(std::type_index type, Kind kind, std::shared_ptr<void> instance)
{
    // The builder can be empty, since resolve returns the stored instance without calling it.
    add(type, kind, {});
    m_registrations.at(type).instance = instance;
    m_created.push_back(std::move(instance));
    m_createdTypes.push_back(type);
}

const DependencyContainer::Registration& DependencyContainer::registration(std::type_index type) const
{
    auto it = m_registrations.find(type);
    if (it == m_registrations.end())
        throw StateError(QStringLiteral("No registration for ") + typeName(type));
    return it->second;
}

std::shared_ptr<void> DependencyContainer::resolve(std::type_index type)
{
    auto it = m_registrations.find(type);
    if (it == m_registrations.end())
        throw StateError(QStringLiteral("No registration for ") + typeName(type));

    // Factory objects are not recorded: the caller's reference decides how long they live.
    if (it->second.kind == Kind::Factory)
        return it->second.build(*this);

    if (it->second.instance)
        return it->second.instance;
    if (it->second.building)
        throw StateError(QStringLiteral("Dependency cycle while building ") + typeName(type));

    it->second.building = true;
    std::shared_ptr<void> instance;
    try {
        instance = it->second.build(*this);
    } catch (...) {
        // Clears the mark so that a later lookup can try again instead of reporting a cycle.
        m_registrations.at(type).building = false;
        throw;
    }
    // The builder may have registered or built others: look the entry up again.
    Registration& entry = m_registrations.at(type);
    entry.building = false;
    if (!instance)
        throw StateError(QStringLiteral("Singleton builder returned nothing: ") + typeName(type));
    entry.instance = instance;
    m_created.push_back(instance);
    m_createdTypes.push_back(type);
    return instance;
}
