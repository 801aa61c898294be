#pragma once

#include "words/FullStop.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program's message boxes. All take the application title as caption and block until
// closed; only the question tells how it was closed.
namespace lindrel::Dialogs {

enum class Kind { Error, Message, Question, Password };

// The default error report: the message with a full stop added where the rule wants one,
// the stop icon, one OK button.
void reportError(const QString& message);

// The plain message box for information: no icon, one "OK" that answers Enter and Esc.
void showMessage(const QString& text);

// A question with the buttons "Да" (Enter) and "Нет" (Esc, the close box): true for "Да".
bool askYesNo(const QString& question);

// Before files a person changed are replaced: "Заменить" or "Оставить мои" (Enter, Esc, the
// close box: the choice that loses nothing); true for "Заменить".
bool askReplaceEdits(const QString& question);

// A password, typed hidden, with "OK" (Enter) and "Отмена" (Esc): nothing when cancelled.
std::optional<QString> askPassword(const QString& prompt);

// The rule of the full stop lives with the words of the program (FullStop.h).
using lindrel::withFullStop;

// Tests take the boxes over: the sink receives each box's kind and final text instead of a
// window being shown. An empty function restores the real boxes.
using Sink = std::function<void(Kind kind, const QString& text)>;
void setSink(Sink sink);

// While a sink is set, the answer it gives to the next question, once; every later question is
// answered "Нет" until another answer is set.
void setNextAnswer(bool yes);
// While a sink is set, the passwords typed at the next password prompts, one each; a prompt
// with none left is cancelled.
void setNextPasswords(const QStringList& passwords);

} // namespace lindrel::Dialogs
