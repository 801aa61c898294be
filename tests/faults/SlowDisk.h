// A disk as slow to flush as a USB stick, for the test program it is built into: while a
// SlowDisk is alive, every flush the program asks for (fsync, fdatasync, syncfs) waits a fixed
// while before it is done, on whatever thread asked. A run then lasts as long as its flushes
// take, whatever the size of its files, so that a test of what happens while a run works needs
// only small files. The flushes are counted, so that a test sees that they were slowed.
//
// The flushes are caught by defining them in the test program itself, which the linker prefers to
// the C library's: the file must be among the program's own sources, not in a library of tests.

#pragma once

#include <chrono>

namespace lindrel::test {

class SlowDisk {
public:
    explicit SlowDisk(std::chrono::milliseconds perFlush);
    ~SlowDisk();
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    // The flushes slowed since this one began.
    int flushes() const;
};

} // namespace lindrel::test
