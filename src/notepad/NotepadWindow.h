#pragma once

#include "TextFile.h"

#include <QMainWindow>
#include <QTextCursor>

class FindDialog;
class DocumentChanges;
class QAction;
class QLabel;
class QPlainTextEdit;
class UserPrompts;

// The editor window: one plain-text document with the menus every Notepad
// has (File, Edit, Search, View) and a status bar. Unsaved text is never
// dropped without asking the user.
class NotepadWindow : public QMainWindow {
    Q_OBJECT

public:
    // The prompts must outlive the window.
    explicit NotepadWindow(UserPrompts& prompts, QWidget* parent = nullptr);

    // Opens the file named on the command line. A missing file may become a
    // new document of that name; an empty path keeps the document untitled.
    void openStartupFile(const QByteArray& path);

    // A session manager's save (before a logout, or a checkpoint) with unsaved
    // text. Where the user may be asked: Save, Discard or Cancel, as on a
    // close. Where not: a document with a file is saved, without any question
    // (one it would need makes the save fail), and otherwise the text is kept
    // at the Die that follows. False when the logout is to be called off.
    bool settleForSessionEnd(bool mayAsk);

    // Offers each text kept at a session's end, one question each: opened, it
    // shows in a window of its own, untitled and unsaved, and is kept until
    // it is saved or dropped; refused, it is deleted.
    static void offerKeptTexts(UserPrompts& prompts);
    // Where those texts are kept: $XDG_STATE_HOME/brontavi/notepad, else
    // ~/.local/state/brontavi/notepad.
    static QString keptTextFolder();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The session manager's Die reaches the application as a quit, which
    // closes every window: Notepad then ends without asking.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createEditor();
    void createFileMenu();
    void createEditMenu();
    void createSearchMenu();
    void createViewMenu();
    void createStatusBar();

    void newDocument();
    void open();
    void openDropped(const QString& path);
    void load(const QByteArray& path);
    bool save();
    bool saveAs();
    bool writeTo(TextFile& file);
    bool settleUnsavedChanges();
    void print();
    void insertTimeDate();
    void showFind(bool replacing);
    bool find(bool backward);
    void replace();
    void replaceAll();
    void goToLine();
    void setZoom(int pointSize);
    void showDocument(TextFile file, const QString& text);
    void updateEditActions();
    void updateStatus();
    QString editorText() const;
    QString documentName() const;
    void updateTitle();
    void keepCursorLineShaped();
    void keepUnsavedText();
    void forgetKeptText();

    UserPrompts* m_prompts;
    QPlainTextEdit* m_editor = nullptr;
    FindDialog* m_findDialog = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_timeDateAction = nullptr;
    QAction* m_replaceAction = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_lineEndLabel = nullptr;
    QLabel* m_encodingLabel = nullptr;
    int m_defaultPointSize = 0;
    TextFile m_file;
    // In the line that holds the text cursor, which edits keep up to date.
    QTextCursor m_shapedLine;
    DocumentChanges* m_changes = nullptr;
    // The session is ending: the window closes without a question.
    bool m_sessionEnding = false;
    // The user chose Discard at the session manager's save, and the text has
    // not changed since.
    bool m_discardedForSession = false;
    // The file that keeps this window's unsaved text from a session's end.
    QString m_keptPath;
};
