#pragma once

#include <QObject>
#include <memory>

// An object whose class was built without type information, as the web
// engine's own objects are: its vtable carries none, so the sanitizer's
// dynamic type check cannot vouch for it. It is destroyed on that side too.
using ObjectWithoutTypeInfo = std::unique_ptr<QObject, void (*)(QObject*)>;
ObjectWithoutTypeInfo makeObjectWithoutTypeInfo();
