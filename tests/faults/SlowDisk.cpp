/*
 * Defines fsync, fdatasync and syncfs so that a call sleeps for the delay in force, then goes on
 * to the real function. Delay and count are shared by the whole process, so a second SlowDisk
 * would overwrite the first one's. At delay 0 nothing sleeps or is counted.
 */
#include "faults/SlowDisk.h"

#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace {

std::atomic<long long> g_delayMs{0};
std::atomic<int> g_flushes{0};

template <typename Flush> Flush real(const char* symbol)
{
    return reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, symbol));
}

void waitForTheDisk()
{
    if (const long long delay = g_delayMs.load()) {
        g_flushes.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto flush = real<int (*)(int)>("fsync");
    waitForTheDisk();
    return flush(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto flush = real<int (*)(int)>("fdatasync");
    waitForTheDisk();
    return flush(fd);
}

extern "C" int syncfs(int fd)
{
    static const auto flush = real<int (*)(int)>("syncfs");
    waitForTheDisk();
    return flush(fd);
}

namespace lindrel::test {

SlowDisk::SlowDisk(std::chrono::milliseconds perFlush)
{
    // Zeroed before the delay is set, or a flush slowed in between would be lost.
    g_flushes = 0;
    g_delayMs = perFlush.count();
}

SlowDisk::~SlowDisk()
{
    g_delayMs = 0;
}

int SlowDisk::flushes() const
{
    return g_flushes.load();
}

} // namespace lindrel::test
