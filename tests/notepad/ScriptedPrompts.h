#pragma once

#include "UserPrompts.h"

#include <QPrinter>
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
    void showInformation(const QString& message) override { informations << message; }

    QString chooseFileToOpen(const QString&) override { return pathToOpen; }

    QString chooseFileToSave(const QString&) override
    {
        ++saveDialogs;
        return pathToSave;
    }

    // Prints to a PDF file, or cancels where no file is named.
    bool choosePrinter(QPrinter& printer) override
    {
        printedName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfToPrint);
        return !pdfToPrint.isEmpty();
    }

    int chooseLine(int, int lineCount) override
    {
        lineCounts << lineCount;
        return lineReply;
    }

    bool yesNoReply = false;
    bool overwriteReply = false;
    bool changeEncodingReply = false;
    // What happens while the question is open, as another program may do.
    std::function<void()> whileAskingToChangeEncoding;
    UnsavedChanges unsavedChangesReply = UnsavedChanges::Cancel;
    QString pathToOpen;
    QString pathToSave;
    QString pdfToPrint;
    int lineReply = 0;

    QStringList questions;
    QStringList errors;
    QStringList informations;
    QString printedName;
    QList<int> lineCounts;
    int saveDialogs = 0;
};
