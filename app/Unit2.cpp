#include "app/Unit2.h"

#include "ui_Unit2.h"

namespace lindrel {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setFixedSize(311, 270);
}

TForm2::~TForm2() = default;

} // namespace lindrel
