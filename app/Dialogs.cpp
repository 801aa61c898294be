#include "app/Dialogs.h"

#include "app/AppInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace lindrel::Dialogs {
namespace {

Sink& sink()
{
    static Sink instance;
    return instance;
}

void show(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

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

void setSink(Sink newSink)
{
    sink() = std::move(newSink);
}

} // namespace lindrel::Dialogs
