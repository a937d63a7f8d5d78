/*
 * The interactive form of UserPrompts: callers hold the base class, so another implementation can
 * answer without showing a dialog.
 */
#pragma once

#include "UserPrompts.h"

#include <QCoreApplication>

// Asks the user with modal message boxes and file dialogs.
class DialogPrompts : public UserPrompts {
    // Gives the class its own tr() without making it a QObject; the .cpp's free functions use it
    // for the same translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogPrompts)

public:
    bool askYesNo(const QString& question) override;
    bool askToOverwrite(const QString& question) override;
    bool askToChangeEncoding(const QString& question) override;
    UnsavedChanges askAboutUnsavedChanges(const QString& question) override;
    void showError(const QString& message) override;
    void showInformation(const QString& message) override;
    QString chooseFileToOpen(const QString& startPath) override;
    QString chooseFileToSave(const QString& startPath) override;
    bool choosePrinter(QPrinter& printer) override;
    int chooseLine(int currentLine, int lineCount) override;
};
