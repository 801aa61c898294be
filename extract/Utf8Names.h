#pragma once

#include <clocale>

namespace lindrel {

// libarchive converts entry names into the character set of the calling thread's locale and
// gives up on a name that set cannot hold: under the "C" locale every Cyrillic name comes back
// as no name at all. So this thread reads archives under a UTF-8 character set, whatever the
// process's locale, until the guard goes; the rest of the locale stays as it was.
class Utf8Names {
public:
    Utf8Names();
    ~Utf8Names();
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_utf8 = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
};

} // namespace lindrel
