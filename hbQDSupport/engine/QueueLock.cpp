#include "hbQDSupport/engine/QueueLock.h"

#include "common/core/AppPaths.h"

#include <QLockFile>
#include <memory>
#include <mutex>

namespace {

struct ProgramHold
{
    std::mutex mutex;
    std::unique_ptr<QLockFile> file;
    int holds = 0;
};

ProgramHold &programHold()
{
    static ProgramHold hold;
    return hold;
}

std::unique_ptr<QLockFile> lockFile()
{
    auto file = std::make_unique<QLockFile>(QueueLock::lockFilePath());
    // A send may run for hours: only a dead holder's lock is stale.
    file->setStaleLockTime(0);
    return file;
}

} // namespace

QString QueueLock::lockFilePath()
{
    return AppPaths::dataFolder() + QStringLiteral("/~mqueue.lock");
}

QueueLock::QueueLock()
{
    ProgramHold &program = programHold();
    const std::lock_guard<std::mutex> guard(program.mutex);
    if (program.holds == 0) {
        auto file = lockFile();
        if (!file->tryLock(0))
            return;
        program.file = std::move(file);
    }
    ++program.holds;
    m_held = true;
}

QueueLock::~QueueLock()
{
    if (!m_held)
        return;
    ProgramHold &program = programHold();
    const std::lock_guard<std::mutex> guard(program.mutex);
    if (--program.holds == 0)
        program.file.reset(); // unlocks and removes the file
}

bool QueueLock::heldElsewhere()
{
    ProgramHold &program = programHold();
    const std::lock_guard<std::mutex> guard(program.mutex);
    if (program.holds > 0)
        return false;
    auto probe = lockFile();
    if (!probe->tryLock(0))
        return true;
    probe->unlock();
    return false;
}
