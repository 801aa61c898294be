#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace lindrel::test {

// A path as the program takes it, the file system's bytes, and back.
std::filesystem::path native(const QString& path);
QString fromNative(const std::filesystem::path& path);
QStringList fromNative(const std::vector<std::filesystem::path>& paths);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Text in code page 866 / code page 1251, from a UTF-8 literal.
QByteArray cp866(const QString& text);
QByteArray cp1251(const QString& text);

// Names in `folder` other than `expected`: temporary files a rewrite left behind.
QStringList strayFiles(const QString& folder, const QStringList& expected);

// Limits of a child process, for failures that need a real cause.
struct ChildLimits {
    rlim_t fileSize = RLIM_INFINITY; // writes past it fail with EFBIG instead of killing the child
    bool asNobody = false;           // drop root's rights, so that permissions bind
    // Or, where not 0, become this user, with a group of the same number and nobody's group
    // besides: a member of a folder nobody's group shares, with a group of their own.
    uid_t asMember = 0;
};

// Runs `work` in a forked child under `limits` and returns the text it returned.
QString runInChild(const std::function<QString()>& work, ChildLimits limits = {});

// Makes the current folder `folder` until the guard goes.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_previous;
};

} // namespace lindrel::test
