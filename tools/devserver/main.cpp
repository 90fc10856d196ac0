#include "devserver/dev_server.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    DevServer server;
    return 0;
}
