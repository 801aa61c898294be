#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace lindrel::test {

// A writer waiting on a FIFO for a reader: a thread of this process blocked in open() for
// writing. Whoever opens the FIFO for reading, even without waiting, lets it go, so as long as
// it is still waiting nobody has opened the FIFO since; its data is there for the first reader.
class BlockedWriter {
public:
    // Makes the FIFO `path` and starts the writer; false when either fails.
    [[nodiscard]] bool start(const QString& path, const QByteArray& data);
    // Waits until the writer is inside open(); false when it never gets there.
    [[nodiscard]] bool waitUntilBlocked();
    bool isBlocked() const { return !m_opened.load(); }
    // Opens the FIFO for reading, which lets the writer go, and returns all it wrote.
    QByteArray release();
    ~BlockedWriter();

private:
    QString m_path;
    QByteArray m_data;
    std::thread m_thread;
    std::atomic<long> m_threadId{0};
    std::atomic<bool> m_opened{false};
};

// Puts at `path` a FIFO with `writer` waiting on it to write `data` (S_IFIFO), or a socket
// (S_IFSOCK); false when it cannot.
[[nodiscard]] bool placeSpecialFile(unsigned type, const QString& path, const QByteArray& data,
                                    BlockedWriter& writer);

// Empty when the special file placed so is still at `path`, of its kind, and, for a FIFO, never
// opened since: its writer still waits and its data is all there. Otherwise what is wrong.
QString specialFileLeftAlone(unsigned type, const QString& path, const QByteArray& data,
                             BlockedWriter& writer);

} // namespace lindrel::test
