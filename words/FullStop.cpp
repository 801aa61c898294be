/*
 * Ends a message with a full stop where its last character calls for one.
 */
#include "words/FullStop.h"

namespace lindrel {

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

} // namespace lindrel
