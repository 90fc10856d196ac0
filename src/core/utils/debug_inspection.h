#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one place uncaught errors of detached tasks (and the failures loaders
// only inspect) end up. By default it prints the error; tests install their
// own handler to see what reached it.
namespace DebugInspection {

using Handler = std::function<void(const QString& where, const QString& description)>;

// Describes the error (its kind and message where it is one of ours).
QString describe(std::exception_ptr error);
// Hands the error to the handler; never throws.
void report(const QString& where, std::exception_ptr error) noexcept;
void report(const QString& where, const QString& description) noexcept;
// Replaces the handler and returns the previous one; an empty handler restores printing.
Handler setHandler(Handler handler);

} // namespace DebugInspection
