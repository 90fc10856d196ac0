/*
 * Creates a bare QObject subclass and pairs it with a deleter compiled beside it.
 */
#include "navigation/object_without_type_info.h"

namespace {

class Opaque : public QObject {
public:
    using QObject::QObject;
};

} // namespace

ObjectWithoutTypeInfo makeObjectWithoutTypeInfo()
{
    return ObjectWithoutTypeInfo(new Opaque, [](QObject* object) { delete object; });
}
