#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace lindrel {

// Writes all `size` bytes of `data` to `fd`, going on after a short write or a signal. Returns 0,
// or the errno of the failure (ENOSPC where the system wrote nothing and said nothing).
inline int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return done < 0 ? errno : ENOSPC;
        data += done;
        size -= std::size_t(done);
    }
    return 0;
}

} // namespace lindrel
