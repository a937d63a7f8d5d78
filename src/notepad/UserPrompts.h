#pragma once

#include <QString>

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

    // The chosen path, or an empty string if the user cancelled.
    virtual QString chooseFileToOpen(const QString& startPath) = 0;
    virtual QString chooseFileToSave(const QString& startPath) = 0;
};
