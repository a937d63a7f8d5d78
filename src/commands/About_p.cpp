#include "About_p.h"

#include "platform/Controls.h"

#include <QLabel>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("??"));
    setFixedSize(339, 283);
    ProductName = new QLabel(QStringLiteral("??"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(88 + 8, 16 + 6, 217, 13);
}

void TAboutBox::ApplyProductTexts(const platform::Text& product)
{
    setWindowTitle(platform::ToQString("About " + product + " ..."));
    platform::SetText(*ProductName, product);
}
