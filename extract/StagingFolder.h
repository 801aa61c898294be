#pragma once

#include <string>

namespace lindrel {

// A hidden folder inside the target folder where an extraction writes every entry before any
// of them takes its place. It goes, with whatever it still holds, when the object goes; one
// left by a killed extraction goes with the next extraction into the same folder.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Makes the folder in the folder open as `targetFd`; false with errno set on failure.
    bool create(int targetFd);
    int fd() const { return m_fd; }
    const std::string& name() const { return m_name; }

    // A new file in the folder for the entry numbered `index`, open for writing; -1 with errno.
    int createFile(int index);
    static std::string fileName(int index);

    // Flushes everything written in the folder to disk at once.
    bool flush();

private:
    int m_targetFd = -1;
    int m_fd = -1;
    std::string m_name;
};

} // namespace lindrel
