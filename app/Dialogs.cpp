/*
 * Puts up the program's modal message, question and password boxes, or passes their text to a sink
 * while one is set. Each call that would open a box looks at the sink first: with one, the sink
 * gets the kind and the text, and the answer comes from a stored value; without one, a Qt box runs
 * until it is closed. The sink, the next answer and the queued passwords are function-local
 * statics, so what a setter stores lasts between calls.
 */
#include "app/Dialogs.h"

#include "words/AppInfo.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace lindrel::Dialogs {
namespace {

// Returned by reference so that setSink() can assign through it. It starts empty, and an empty
// function tests false, which selects the real boxes.
Sink& sink()
{
    static Sink instance;
    return instance;
}

bool& nextAnswer()
{
    static bool yes = false;
    return yes;
}

QStringList& nextPasswords()
{
    static QStringList passwords;
    return passwords;
}

void show(QMessageBox::Icon icon, const QString& text)
{
    // NoButton keeps Qt from adding buttons of its own, so the box has just the one added below.
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void reportError(const QString& message)
{
    const QString text = withFullStop(message);
    if (sink())
        return sink()(Kind::Error, text);
    show(QMessageBox::Critical, text);
}

void showMessage(const QString& text)
{
    if (sink())
        return sink()(Kind::Message, text);
    show(QMessageBox::NoIcon, text);
}

bool askYesNo(const QString& question)
{
    // The sink runs before the answer is taken, so it may call setNextAnswer() itself. The
    // exchange leaves false behind: after one setNextAnswer(true), two questions get true, then
    // false.
    if (sink()) {
        sink()(Kind::Question, question);
        return std::exchange(nextAnswer(), false);
    }
    QMessageBox box(QMessageBox::Question, applicationTitle(), question, QMessageBox::NoButton);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == yes;
}

bool askReplaceEdits(const QString& question)
{
    if (sink()) {
        sink()(Kind::Question, question);
        return std::exchange(nextAnswer(), false);
    }
    QMessageBox box(QMessageBox::Warning, applicationTitle(), question, QMessageBox::NoButton);
    QPushButton* replace = box.addButton(QStringLiteral("Заменить"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QStringLiteral("Оставить мои"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == replace;
}

std::optional<QString> askPassword(const QString& prompt)
{
    if (sink()) {
        sink()(Kind::Password, prompt);
        if (nextPasswords().isEmpty())
            return std::nullopt;
        return nextPasswords().takeFirst();
    }
    QInputDialog dialog;
    dialog.setWindowTitle(applicationTitle());
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty field gives an empty string, which is not the nullopt of a cancelled
    // prompt.
    return dialog.textValue();
}

void setSink(Sink newSink)
{
    sink() = std::move(newSink);
}

void setNextAnswer(bool yes)
{
    nextAnswer() = yes;
}

void setNextPasswords(const QStringList& passwords)
{
    nextPasswords() = passwords;
}

} // namespace lindrel::Dialogs
