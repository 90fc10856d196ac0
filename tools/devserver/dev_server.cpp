#include "devserver/dev_server.h"

DevServer::DevServer(QObject* parent) : QObject(parent) {}
