#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lindrel::test {

// Calls `answer` with the modal window as soon as one is open; for dialogs that block in
// exec(). Arm it before the click that opens the dialog. Gives up after `timeoutMs`.
inline void whenModalOpens(std::function<void(QWidget*)> answer, int timeoutMs = 5000)
{
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, waited, answer = std::move(answer), timeoutMs] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if ((modal && modal->isVisible()) || (*waited += 10) > timeoutMs) {
                             poll->stop();
                             poll->deleteLater();
                             if (modal)
                                 answer(modal);
                         }
                     });
    poll->start(10);
}

// Accepts an open Qt file dialog with `path` typed into its name box, as a user would.
inline void chooseInFileDialog(QWidget* modal, const QString& path)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* nameBox =
        dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!nameBox) {
        modal->close();
        return;
    }
    nameBox->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

} // namespace lindrel::test
