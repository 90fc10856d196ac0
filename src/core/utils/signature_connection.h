#pragma once

#include <QObject>

// Connects the signal of an object QML made (a signal declared in QML, or by
// a type whose header is private, has no member pointer here) to a method of
// the receiver, both named by signature, such as "decided(bool)". A name
// that is not there is reported and false returned, so the caller gives up
// instead of waiting for a signal that never comes.
bool connectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* method);
