/*
 * Builds the Find and Replace box and hands out what its fields hold. It does no searching: a
 * button click emits a signal, and the receiver reads sought, replacement and caseSensitivity at
 * that moment. One dialog serves both uses, with showFor hiding or showing the replace parts
 * before each display.
 */
#include "FindDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent), m_sought(new QLineEdit(this)), m_replacement(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match &case"), this))
{
    m_sought->setObjectName(QStringLiteral("sought"));
    m_replacement->setObjectName(QStringLiteral("replacement"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    auto* fields = new QFormLayout;
    fields->addRow(tr("Fi&nd what:"), m_sought);
    fields->addRow(tr("Re&place with:"), m_replacement);
    // The layout made this label itself; it is kept so that showFor can hide it along with its
    // field.
    m_replaceLabel = fields->labelForField(m_replacement);
    fields->addRow(m_matchCase);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [this, buttons](const QString& text, const char* name, auto signal) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Dialog buttons are auto-default otherwise, and one with the focus would take Enter from
        // Find Next.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, signal);
        buttons->addWidget(button);
        return button;
    };
    addButton(tr("&Find Next"), "findNext", &FindDialog::findNext)->setDefault(true);
    addButton(tr("Find &Previous"), "findPrevious", &FindDialog::findPrevious);
    m_replaceButton = addButton(tr("&Replace"), "replace", &FindDialog::replace);
    m_replaceAllButton = addButton(tr("Replace &All"), "replaceAll", &FindDialog::replaceAll);
    addButton(tr("Close"), "close", &QDialog::close);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

void FindDialog::showFor(bool replacing, const QString& sought)
{
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    m_replaceLabel->setVisible(replacing);
    m_replacement->setVisible(replacing);
    m_replaceButton->setVisible(replacing);
    m_replaceAllButton->setVisible(replacing);
    // With no text given, the last search stays in the field; it is selected below, so typing
    // replaces it.
    if (!sought.isEmpty())
        m_sought->setText(sought);
    m_sought->selectAll();
    m_sought->setFocus();
    // Comes after the visibility changes, so the box shrinks or grows to the rows and buttons now
    // shown.
    adjustSize();
    show();
    // The box may be open already, behind another window, where show alone would change nothing.
    raise();
    activateWindow();
}

QString FindDialog::sought() const
{
    return m_sought->text();
}

QString FindDialog::replacement() const
{
    return m_replacement->text();
}

Qt::CaseSensitivity FindDialog::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}
