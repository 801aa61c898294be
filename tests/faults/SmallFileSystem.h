#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace lindrel::test {

// Gives the process a mount namespace of its own, so that what it mounts is seen only by it and
// its children and goes away with it, whatever happens. Must run before the process has a
// second thread: call it first thing in main(). Root needs no more; any other user gets a user
// namespace as well, where the same user may mount a tmpfs. Returns why it failed, or nothing.
QString enterPrivateMountNamespace();

// A file system of a given size of the test's own, to be filled up: a tmpfs, or where that is
// refused, an ext2 image on a loop device.
class SmallFileSystem {
public:
    SmallFileSystem();
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Mounts it at a new empty folder. False when nothing could be mounted: refusal() says why.
    bool mount(qint64 bytes);
    QString path() const;
    QString kind() const { return m_kind; }
    QString refusal() const { return m_refusal; }

    // The bytes an unprivileged writer may still use there.
    qint64 freeBytes() const;
    // Leaves only about `room` bytes free (rounded down to the block size) by writing a file
    // named `fillerName` in the root of the file system; 0 fills it up.
    bool fill(qint64 room, const QString& fillerName = QStringLiteral("filler"));
    // Removes everything on it.
    void clear();

private:
    bool mountTmpfs(qint64 bytes);
    bool mountLoopImage(qint64 bytes);

    std::unique_ptr<QTemporaryDir> m_point;
    std::unique_ptr<QTemporaryDir> m_imageFolder;
    bool m_mounted = false;
    QString m_kind;
    QString m_refusal;
};

} // namespace lindrel::test
