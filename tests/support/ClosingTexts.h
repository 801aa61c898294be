#pragma once

#include <QString>

namespace lindrel::test {

// The closing paragraphs every run's message may end with, as the tests expect them whole.

// A run left done where the window may not be there to undo it: how to undo it.
inline QString undoParagraph()
{
    return QStringLiteral("\n\nОтменить этот запуск целиком можно клавишами Ctrl+Z в окне Lindrel "
                          "или командой lindrel --undo в этой папке.");
}

// A run stopped and put back whole: the whole message, whatever it had done before the stop.
inline QString stoppedAndPutBack()
{
    return QStringLiteral("Работа остановлена, и всё, что она успела сделать, отменено: файлы в "
                          "папке такие же, как до её начала.");
}

} // namespace lindrel::test
