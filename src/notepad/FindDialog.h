#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The Find and Replace box: it stays open beside the text, and each button
// asks the window to act on what the fields say.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    explicit FindDialog(QWidget* parent);

    // Shown for finding alone, or with the replace field and buttons; what is
    // sought starts as the given text when there is one.
    void showFor(bool replacing, const QString& sought);

    QString sought() const;
    QString replacement() const;
    Qt::CaseSensitivity caseSensitivity() const;

signals:
    void findNext();
    void findPrevious();
    void replace();
    void replaceAll();

private:
    QLineEdit* m_sought;
    QLineEdit* m_replacement;
    QCheckBox* m_matchCase;
    QWidget* m_replaceLabel;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
};
