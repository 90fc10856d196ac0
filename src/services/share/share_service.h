#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Hands a file to the desktop so the user can pass it on. Throws when
// the desktop could not be asked.
class IShareService {
public:
    virtual ~IShareService() = default;

    virtual QCoro::Task<void> shareFile(QString path, QString text) = 0;
};
