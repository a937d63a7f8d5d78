#include "DialogPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace {

QString caption()
{
    return DialogPrompts::tr("Notepad");
}

QString fileFilters()
{
    return DialogPrompts::tr("Text files (*.txt);;All files (*)");
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    // Parented to the active window, so the box is centred on and modal to it.
    QMessageBox box(icon, caption(), text, buttons, QApplication::activeWindow());
    // With NoButton the box picks its default button itself, as in askYesNo.
    box.setDefaultButton(defaultButton);
    // Texts quote file names, which must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A warning answered No unless the user chooses Yes.
bool askWarningNoByDefault(const QString& question)
{
    // Enter pressed without reading gives No, so a file is overwritten or its encoding changed
    // only on a deliberate Yes.
    return ask(QMessageBox::Warning, question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

bool DialogPrompts::askYesNo(const QString& question)
{
    return ask(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool DialogPrompts::askToOverwrite(const QString& question)
{
    return askWarningNoByDefault(question);
}

bool DialogPrompts::askToChangeEncoding(const QString& question)
{
    return askWarningNoByDefault(question);
}

UserPrompts::UnsavedChanges DialogPrompts::askAboutUnsavedChanges(const QString& question)
{
    switch (ask(QMessageBox::Warning, question,
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return UnsavedChanges::Save;
    case QMessageBox::Discard:
        return UnsavedChanges::Discard;
    // Escape and closing the box count as Cancel too, so the text is neither saved nor dropped.
    default:
        return UnsavedChanges::Cancel;
    }
}

void DialogPrompts::showError(const QString& message)
{
    ask(QMessageBox::Critical, message, QMessageBox::Ok);
}

void DialogPrompts::showInformation(const QString& message)
{
    ask(QMessageBox::Information, message, QMessageBox::Ok);
}

QString DialogPrompts::chooseFileToOpen(const QString& startPath)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), tr("Open"), startPath,
                                        fileFilters());
}

QString DialogPrompts::chooseFileToSave(const QString& startPath)
{
    // Qt's dialog itself asks before an existing file is chosen.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), tr("Save As"), startPath,
                                        fileFilters());
}

bool DialogPrompts::choosePrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(tr("Print"));
    // The dialog writes the chosen settings into the caller's printer, which is ready for use only
    // when this is true.
    return dialog.exec() == QDialog::Accepted;
}

int DialogPrompts::chooseLine(int currentLine, int lineCount)
{
    bool chosen = false;
    const int line = QInputDialog::getInt(QApplication::activeWindow(), tr("Go To Line"),
                                          tr("Line number (1 to %1):").arg(lineCount), currentLine,
                                          1, lineCount, 1, &chosen);
    // The dialog's range starts at 1, so 0 can only mean cancelled; without the flag, a cancel
    // would look like a choice of currentLine.
    return chosen ? line : 0;
}
