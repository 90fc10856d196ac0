#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Named steps run one after another, each awaited before the next. A step
// that throws ends the sequence: the later steps do not run and the error
// goes on to the caller unchanged.
class StartupSequence {
public:
    using Step = std::function<QCoro::Task<void>()>;

    void add(QString name, Step step);
    QCoro::Task<void> run();

    const QStringList& completedSteps() const { return m_completed; }
    // The step that failed; empty while none has.
    const QString& failedStep() const { return m_failed; }

private:
    std::vector<std::pair<QString, Step>> m_steps;
    QStringList m_completed;
    QString m_failed;
};
