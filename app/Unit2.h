#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}

namespace lindrel {

// The about window. The main window builds it once and shows it modally with exec() each
// time; nothing in it is reset between showings, so a marked radio button stays marked.
// It opens centred on the screen the first time and afterwards where it was last closed,
// with the focus on the control that had it. Every way of closing it gives Rejected.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

protected:
    // Esc closes the window, whichever control has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void Button1Click(); // ОК

    std::unique_ptr<Ui::TForm2> ui;
    bool m_shownBefore = false;
};

} // namespace lindrel
