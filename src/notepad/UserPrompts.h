#pragma once

#include <QString>

class QPrinter;

// The questions Notepad puts to the user. The window asks through this
// interface so that tests can answer without a modal dialog blocking them.
class UserPrompts {
public:
    enum class UnsavedChanges { Save, Discard, Cancel };

    virtual ~UserPrompts() = default;

    virtual bool askYesNo(const QString& question) = 0;
    // Whether to overwrite what another program wrote; No unless chosen.
    virtual bool askToOverwrite(const QString& question) = 0;
    // Whether to save the whole file in another encoding; No unless chosen.
    virtual bool askToChangeEncoding(const QString& question) = 0;
    virtual UnsavedChanges askAboutUnsavedChanges(const QString& question) = 0;
    virtual void showError(const QString& message) = 0;
    virtual void showInformation(const QString& message) = 0;

    // The chosen path, or an empty string if the user cancelled.
    virtual QString chooseFileToOpen(const QString& startPath) = 0;
    virtual QString chooseFileToSave(const QString& startPath) = 0;
    // Sets the printer up as the user chooses (a PDF file among the printers);
    // false if the user cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // A line from 1 to lineCount, or 0 if the user cancelled.
    virtual int chooseLine(int currentLine, int lineCount) = 0;
};
