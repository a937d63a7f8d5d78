#pragma once

#include "UserPrompts.h"

#include <QStringList>
#include <functional>

// Answers the window's questions with preset replies and records what it asked,
// so a test can drive the window without a modal dialog.
class ScriptedPrompts : public UserPrompts {
public:
    bool askYesNo(const QString& question) override
    {
        questions << question;
        return yesNoReply;
    }

    bool askToOverwrite(const QString& question) override
    {
        questions << question;
        return overwriteReply;
    }

    bool askToChangeEncoding(const QString& question) override
    {
        questions << question;
        if (whileAskingToChangeEncoding)
            whileAskingToChangeEncoding();
        return changeEncodingReply;
    }

    UnsavedChanges askAboutUnsavedChanges(const QString& question) override
    {
        questions << question;
        return unsavedChangesReply;
    }

    void showError(const QString& message) override { errors << message; }

    QString chooseFileToOpen(const QString&) override { return pathToOpen; }

    QString chooseFileToSave(const QString&) override
    {
        ++saveDialogs;
        return pathToSave;
    }

    bool yesNoReply = false;
    bool overwriteReply = false;
    bool changeEncodingReply = false;
    // What happens while the question is open, as another program may do.
    std::function<void()> whileAskingToChangeEncoding;
    UnsavedChanges unsavedChangesReply = UnsavedChanges::Cancel;
    QString pathToOpen;
    QString pathToSave;

    QStringList questions;
    QStringList errors;
    int saveDialogs = 0;
};
