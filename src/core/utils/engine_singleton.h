#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariant>

// The instance a QML singleton type stands for in one engine. Its owner
// hands it to the engine before anything is loaded; the type's create()
// reads it back. Kept on the engine rather than in a static, so every engine
// (the program's, a test's) has its own.
namespace EngineSingleton {

template <typename T>
QByteArray key()
{
    return QByteArrayLiteral("_halvory_singleton_") + T::staticMetaObject.className();
}

// The engine never deletes `instance`: its owner outlives the engine.
template <typename T>
void provide(QQmlEngine& engine, T* instance)
{
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    engine.setProperty(key<T>().constData(), QVariant::fromValue(static_cast<QObject*>(instance)));
}

// Null when the engine was given none (QML then reports the type's use).
template <typename T>
T* of(QQmlEngine* engine)
{
    return engine ? qobject_cast<T*>(engine->property(key<T>().constData()).template value<QObject*>()) : nullptr;
}

} // namespace EngineSingleton
