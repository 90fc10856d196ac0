/*
 * Splits the processors open to the calling thread into two halves, then walks this process's
 * entries under /proc and sets the affinity of the threads found there by their names. A thread
 * started later inherits the mask of the one that starts it, so the call belongs after the drawing
 * threads exist.
 */
#include "renderer_placement.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/types.h>
#endif

namespace renderer_placement {

#if defined(Q_OS_LINUX)
namespace {

bool isDrawingThread(const QByteArray& name)
{
    return name.startsWith("QSGRenderThread") || name.startsWith("llvmpipe");
}

QByteArray threadName(const QString& taskDir)
{
    QFile comm(taskDir + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

} // namespace

int keepRendererApart()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    QList<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            processors << cpu;
    }
    if (processors.size() < 2)
        return 0;
    cpu_set_t drawing;
    cpu_set_t others;
    CPU_ZERO(&drawing);
    CPU_ZERO(&others);
    const qsizetype half = processors.size() / 2;
    // An odd count gives the extra processor to drawing: of five, the first two go to the others
    // and the last three to drawing.
    for (qsizetype i = 0; i < processors.size(); ++i)
        CPU_SET(processors[i], i < half ? &others : &drawing);

    int bound = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const bool draws = isDrawingThread(threadName(tasks.filePath(task)));
        // A thread that has ended since the listing makes the call fail and is not counted.
        if (sched_setaffinity(pid_t(task.toInt()), sizeof(cpu_set_t), draws ? &drawing : &others) == 0 && draws)
            ++bound;
    }
    return bound;
}
#else
int keepRendererApart()
{
    return 0;
}
#endif

} // namespace renderer_placement
