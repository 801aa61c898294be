/*
 * Switches the calling thread to a UTF-8 character set unless it has one already, and switches it
 * back on destruction, which must therefore happen on the same thread.
 */
#include "extract/Utf8Names.h"

#include <cstring>
#include <initializer_list>
#include <langinfo.h>

namespace lindrel {

Utf8Names::Utf8Names()
{
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0)
        return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        locale_t base = ::duplocale(::uselocale(locale_t(nullptr)));
        if (!base)
            return;
        // On success newlocale() takes over `base`, so only the failure path frees it.
        m_utf8 = ::newlocale(LC_CTYPE_MASK, name, base);
        if (m_utf8)
            break;
        ::freelocale(base); // newlocale leaves it alone when it fails
    }
    if (m_utf8)
        m_previous = ::uselocale(m_utf8);
}

Utf8Names::~Utf8Names()
{
    if (m_utf8) {
        ::uselocale(m_previous);
        ::freelocale(m_utf8);
    }
}

} // namespace lindrel
