#pragma once

#include <QObject>

// The test and demo server. Its endpoints arrive with the features that use them.
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(QObject* parent = nullptr);
};
