/*
 * Declares the UserPrompts that asks a person, each call returning once its dialog is closed.
 */
#pragma once

#include "UserPrompts.h"

// Asks the user with modal message boxes and file dialogs.
class DialogPrompts : public UserPrompts {
public:
    bool askYesNo(const QString& question) override;
    bool askToOverwrite(const QString& question) override;
    bool askToChangeEncoding(const QString& question) override;
    UnsavedChanges askAboutUnsavedChanges(const QString& question) override;
    void showError(const QString& message) override;
    // Both choosers return an empty string on cancel, which callers must not take for a path.
    QString chooseFileToOpen(const QString& startPath) override;
    QString chooseFileToSave(const QString& startPath) override;
};
