// Stands in for a library someone put into the listings folder: if the loader ever takes it,
// its start leaves a mark that the test looks for.
#include <cstdio>
#include <cstdlib>

namespace {

struct LeaveMark {
    LeaveMark()
    {
        if (const char* marker = std::getenv("LINDREL_PLANTED_MARKER"))
            if (std::FILE* file = std::fopen(marker, "w"))
                std::fclose(file);
    }
} leaveMark;

} // namespace
