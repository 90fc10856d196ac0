#include "support/task_helpers.h"

#include "core/errors/app_error.h"

QString thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}
