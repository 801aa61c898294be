#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QFileDialog;
class QLineEdit;
class QTimer;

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
    // The archive name as last read from the settings file.
    QString archiveName() const { return ArchiveName; }

    // One tick of the status refresh: the file list line and its hint, the chosen file, the
    // hint of the extract-only button.
    void Timer1Timer();
    // True while a file command runs; no other file command can start meanwhile.
    bool isBusy() const { return m_busy; }

    // Recodes the given files like the chosen-file command, with one closing message for all:
    // for files dropped on the window or opened with the program.
    void recodeFiles(const QStringList& paths);

    // What a file command ends with: an error report, a message, or nothing (empty text).
    struct JobReport {
        bool failed = false;
        QString text;
    };

signals:
    // A file command has ended, whether it succeeded or failed (its message has been shown).
    void commandFinished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    void Button1Click(); // convert the file list
    void Button2Click(); // exit
    void Button3Click(); // about
    void Button4Click(); // convert a chosen file

    void SpeedButton3Click(); // show or hide the settings panel
    void Button5Click();      // apply the settings
    void Button6Click();      // cancel the settings panel
    void SpeedButton5Click(); // choose the archive
    void SpeedButton2Click(); // put a launcher on the desktop

    void SpeedButton1Click(); // extract and convert
    void SpeedButton4Click(); // extract only
    void SpeedButton6Click(); // open the start folder
    void Label10Click();      // the maker's web page
    void Label11Click();      // a mail to the maker

    // The settings file to and from the fields and ArchiveName.
    void LoadSettings();
    bool SaveSettings();

    // The texts of Edit2 … Edit9, in list order.
    QStringList fileListNames() const;
    // Runs `work` off the GUI thread with the file commands disabled, then shows its report.
    void runFileCommand(std::function<JobReport()> work);
    void setBusy(bool busy);

    std::unique_ptr<Ui::TForm1> ui;
    std::array<QLineEdit*, 8> FileListFields{};
    QFileDialog* OpenDialog1 = nullptr; // the chosen file
    QFileDialog* OpenDialog2 = nullptr; // the archive
    QTimer* Timer1 = nullptr;
    QString ArchiveName;
    QString m_chosenFile; // the file last accepted in OpenDialog1
    TForm2* Form2 = nullptr;
    QString m_startFolder; // the process's current folder when the window was built
    bool m_busy = false;
    bool m_shown = false;
};

} // namespace lindrel
