/*
 * Looks up a signal and a method by signature in the meta-objects of two live objects and connects
 * them, reporting failure when either lookup fails.
 */
#include "core/utils/signature_connection.h"

#include <QMetaMethod>
#include <QtDebug>

namespace {

QMetaMethod methodOf(const QObject* object, const char* signature)
{
    const QMetaObject* meta = object->metaObject();
    // An unknown signature gives index -1 and so an invalid QMetaMethod, which the checks in
    // connectBySignature() turn away.
    return meta->method(meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()));
}

} // namespace

bool connectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* method)
{
    const QMetaMethod from = methodOf(sender, signal);
    const QMetaMethod to = methodOf(receiver, method);
    if (from.methodType() != QMetaMethod::Signal || !to.isValid()) {
        qWarning() << "No connection from" << sender->metaObject()->className() << signal << "to"
                   << receiver->metaObject()->className() << method;
        return false;
    }
    return bool(QObject::connect(sender, from, receiver, to));
}
