#pragma once

#include "core/errors/state_error.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The program's object registry: each type maps to one registration of one
// kind. Factories build on every lookup; lazy singletons on the first; eager
// singletons at registration; the one asynchronous singleton is awaited at its
// place in the registration run. Singletons are released in reverse creation
// order when the container is destroyed (main owns it and destroys it before
// the application object). UI thread only.
class DependencyContainer {
public:
    enum class Kind { Factory, LazySingleton, EagerSingleton, AsyncSingleton };

    template <typename T>
    using Builder = std::function<std::shared_ptr<T>(DependencyContainer&)>;
    template <typename T>
    using AsyncBuilder = std::function<QCoro::Task<std::shared_ptr<T>>(DependencyContainer&)>;

    DependencyContainer();
    ~DependencyContainer();
    DependencyContainer(const DependencyContainer&) = delete;
    DependencyContainer& operator=(const DependencyContainer&) = delete;

    // The process-wide container, for the few classes that look it up
    // themselves. Throws StateError when none is current.
    static DependencyContainer& current();
    static bool hasCurrent();
    // Makes this the process-wide container until it is destroyed.
    void makeCurrent();

    template <typename T>
    void registerFactory(Builder<T> build)
    {
        add(typeid(T), Kind::Factory, erase<T>(std::move(build)));
    }

    template <typename T>
    void registerLazySingleton(Builder<T> build)
    {
        add(typeid(T), Kind::LazySingleton, erase<T>(std::move(build)));
    }

    // Builds the instance now, at its place in the order.
    template <typename T>
    void registerSingleton(Builder<T> build)
    {
        add(typeid(T), Kind::EagerSingleton, erase<T>(std::move(build)));
        resolve(typeid(T));
    }

    // Awaits the asynchronous construction before returning, so later
    // registrations (and every later lookup) find the instance ready.
    template <typename T>
    QCoro::Task<void> registerSingletonAsync(AsyncBuilder<T> build)
    {
        std::shared_ptr<T> instance = co_await build(*this);
        if (!instance)
            throw StateError(QStringLiteral("Asynchronous singleton built nothing: ") + typeName(typeid(T)));
        addInstance(typeid(T), Kind::AsyncSingleton, std::static_pointer_cast<void>(instance));
    }

    // An object as its registration's kind says: a new one from a factory, the
    // one instance of a singleton. Unregistered types throw StateError.
    template <typename T>
    std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    template <typename T>
    bool isRegistered() const
    {
        return m_registrations.count(typeid(T)) != 0;
    }

    // Whether a singleton of this type has been built yet.
    template <typename T>
    bool isBuilt() const
    {
        auto it = m_registrations.find(typeid(T));
        return it != m_registrations.end() && it->second.instance != nullptr;
    }

    template <typename T>
    Kind kindOf() const
    {
        return registration(typeid(T)).kind;
    }

    // Registration order, for diagnostics and tests.
    qsizetype registrationCount() const { return qsizetype(m_order.size()); }
    // The singletons built so far, oldest first, by type name.
    QStringList creationOrder() const;

private:
    using ErasedBuilder = std::function<std::shared_ptr<void>(DependencyContainer&)>;

    struct Registration {
        Kind kind;
        ErasedBuilder build;
        std::shared_ptr<void> instance;
        bool building = false;
    };

    template <typename T>
    static ErasedBuilder erase(Builder<T> build)
    {
        return [build = std::move(build)](DependencyContainer& container) -> std::shared_ptr<void> {
            return std::static_pointer_cast<void>(build(container));
        };
    }

    static QString typeName(std::type_index type);
    void add(std::type_index type, Kind kind, ErasedBuilder build);
    void addInstance(std::type_index type, Kind kind, std::shared_ptr<void> instance);
    const Registration& registration(std::type_index type) const;
    std::shared_ptr<void> resolve(std::type_index type);

    std::unordered_map<std::type_index, Registration> m_registrations;
    std::vector<std::type_index> m_order;
    // Singletons in the order they were built; released back to front.
    std::vector<std::shared_ptr<void>> m_created;
    std::vector<std::type_index> m_createdTypes;
};
