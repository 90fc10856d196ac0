#pragma once

#include "core/utils/debug_inspection.h"

#include <QPair>
#include <QStringList>

// Catches what reaches the debug inspection hook while it lives.
class DebugHookRecorder {
public:
    DebugHookRecorder();
    ~DebugHookRecorder();

    const QList<QPair<QString, QString>>& reports() const { return m_reports; }
    QStringList descriptions() const;

private:
    QList<QPair<QString, QString>> m_reports;
    DebugInspection::Handler m_previous;
};
