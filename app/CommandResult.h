#pragma once

#include "words/Messages.h"

#include <QList>
#include <QUrl>

#include <optional>
#include <vector>

namespace lindrel {

// What a command of the window left: the messages to show, in order, and what the undo can do
// now.
struct CommandResult {
    std::vector<JobMessage> messages; // an empty text shows nothing
    bool undoable = false;            // the command made a run that can be undone
    // What the journal says remains to be undone, where the command asked it; otherwise a run
    // that changed nothing leaves an earlier run to undo as it was.
    std::optional<bool> undoLeft;
    QList<QUrl> open;         // handed to the desktop after the messages
    bool closeWindow = false; // the window goes after the messages

    // A command's one message, and whether it made a run that can be undone.
    static CommandResult of(const JobMessage& message, bool undoable = false)
    {
        CommandResult result;
        result.messages.push_back(message);
        result.undoable = undoable;
        return result;
    }
};

} // namespace lindrel
