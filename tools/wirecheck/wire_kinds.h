#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct HttpResponse;

// One kind of saved reply: its name on the command line, one line of help,
// and the check that reads the reply with the client's own reader and gives
// the text to print. A reader's refusal comes out as the exception it threw.
struct WireKind {
    QString name;
    QString help;
    std::function<QByteArray(const HttpResponse&)> check;
};

// Every kind, in the order the help lists them.
const QList<WireKind>& wireKinds();
const WireKind* findWireKind(const QString& name);
