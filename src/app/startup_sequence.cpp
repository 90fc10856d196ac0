/*
 * Runs the stored steps in the order they were added, noting each name as completed or, on a
 * throw, as failed.
 */
#include "app/startup_sequence.h"

void StartupSequence::add(QString name, Step step)
{
    m_steps.emplace_back(std::move(name), std::move(step));
}

QCoro::Task<void> StartupSequence::run()
{
    for (const auto& [name, step] : m_steps) {
        try {
            co_await step();
        } catch (...) {
            m_failed = name;
            throw;
        }
        m_completed.append(name);
    }
}
