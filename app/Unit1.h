#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QFileDialog;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace lindrel {

class TForm2;

// The main window: every command of the program is a click on one of its controls.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Takes the process's current folder as the start folder.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QString startFolder() const { return m_startFolder; }
    // True while a file command runs; no other file command can start meanwhile.
    bool isBusy() const { return m_busy; }

signals:
    // A file command has ended, whether it succeeded or failed (its message has been shown).
    void commandFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    void Button1Click(); // convert the file list
    void Button2Click(); // exit
    void Button3Click(); // about
    void Button4Click(); // convert a chosen file

    // The texts of Edit2 … Edit9, in list order.
    QStringList fileListNames() const;
    // Runs `work` (a file job returning its error text, empty on success) off the GUI thread
    // with the commands disabled, then shows `successMessage` or the error.
    void runFileCommand(std::function<QString()> work, const QString& successMessage);
    void setBusy(bool busy);

    std::unique_ptr<Ui::TForm1> ui;
    std::array<QLineEdit*, 8> FileListFields{};
    QFileDialog* OpenDialog1 = nullptr;
    TForm2* Form2 = nullptr;
    QString m_startFolder; // the process's current folder when the window was built
    bool m_busy = false;
    bool m_shown = false;
};

} // namespace lindrel
