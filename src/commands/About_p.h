#pragma once

#include "platform/Text.h"

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void ApplyProductTexts(const platform::Text& product);

    QLabel* ProductName;
};
