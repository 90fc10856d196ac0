/*
 * Collects debug inspection reports in order of arrival through a handler installed on
 * construction.
 */
#include "support/debug_hook_recorder.h"

DebugHookRecorder::DebugHookRecorder()
{
    m_previous = DebugInspection::setHandler(
        [this](const QString& where, const QString& description) { m_reports.append({where, description}); });
}

DebugHookRecorder::~DebugHookRecorder()
{
    // Puts the earlier handler back; the installed one captures `this` and must not outlive the
    // recorder.
    DebugInspection::setHandler(std::move(m_previous));
}

QStringList DebugHookRecorder::descriptions() const
{
    QStringList result;
    for (const auto& report : m_reports)
        result.append(report.second);
    return result;
}
