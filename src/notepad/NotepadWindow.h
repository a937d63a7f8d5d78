#pragma once

#include "TextFile.h"

#include <QMainWindow>
#include <QTextCursor>

class QAction;
class QPlainTextEdit;
class UserPrompts;

// The editor window: one plain-text document and its File menu. Unsaved text
// is never dropped without asking the user.
class NotepadWindow : public QMainWindow {
    Q_OBJECT

public:
    // The prompts must outlive the window.
    explicit NotepadWindow(UserPrompts& prompts, QWidget* parent = nullptr);

    // Opens the file named on the command line. A missing file may become a
    // new document of that name; an empty path keeps the document untitled.
    void openStartupFile(const QByteArray& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createEditor();
    void createFileMenu();

    void open();
    void load(const QByteArray& path);
    bool save();
    bool saveAs();
    bool writeTo(TextFile& file);
    bool settleUnsavedChanges();
    void showDocument(TextFile file, const QString& text);
    QString editorText() const;
    QString documentName() const;
    void updateTitle();
    void keepCursorLineShaped();

    UserPrompts& m_prompts;
    QPlainTextEdit* m_editor = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    TextFile m_file;
    // In the line that holds the text cursor, which edits keep up to date.
    QTextCursor m_shapedLine;
};
