#include "NotepadWindow.h"

#include "DocumentChanges.h"
#include "DocumentLines.h"
#include "DocumentSearch.h"
#include "FindDialog.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QSessionManager>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr QSize initialWindowSize(720, 540);
constexpr int smallestPointSize = 4;
constexpr int largestPointSize = 96;

// Wrapping a line with no blank in it at word boundaries takes Qt a time that
// grows with the square of its length, so a text with a longer line is
// wrapped anywhere.
constexpr qsizetype longestLineWrappedAtWords = 10'000;

qsizetype longestLine(const QString& text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = text.indexOf(u'\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline;
        longest = std::max(longest, end - start);
        if (newline < 0)
            return longest;
        start = newline + 1;
    }
}

// Answers for a save nobody may be asked about: no to every question.
class NoPrompts : public UserPrompts {
public:
    bool askYesNo(const QString&) override { return false; }
    bool askToOverwrite(const QString&) override { return false; }
    bool askToChangeEncoding(const QString&) override { return false; }
    UnsavedChanges askAboutUnsavedChanges(const QString&) override
    {
        return UnsavedChanges::Cancel;
    }
    void showError(const QString&) override {}
    void showInformation(const QString&) override {}
    QString chooseFileToOpen(const QString&) override { return {}; }
    QString chooseFileToSave(const QString&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    int chooseLine(int, int) override { return 0; }
};

bool isMissing(const QByteArray& path)
{
    struct stat status;
    return ::stat(path.constData(), &status) != 0 && errno == ENOENT;
}

} // namespace

NotepadWindow::NotepadWindow(UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_prompts(&prompts)
{
    createEditor();
    createFileMenu();
    createEditMenu();
    createSearchMenu();
    createViewMenu();
    createStatusBar();
    showDocument(TextFile(), QString());
    resize(initialWindowSize);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!settleForSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    });
    // Sees the application's Quit and the drops on the text.
    qApp->installEventFilter(this);
}

bool NotepadWindow::settleForSessionEnd(bool mayAsk)
{
    m_discardedForSession = false;
    if (!m_editor->document()->isModified())
        return true;
    if (mayAsk) {
        const auto answer = m_prompts->askAboutUnsavedChanges(
            tr("Do you want to save the changes to %1?").arg(documentName()));
        if (answer == UserPrompts::UnsavedChanges::Save)
            return save();
        m_discardedForSession = answer == UserPrompts::UnsavedChanges::Discard;
        return m_discardedForSession;
    }
    if (!m_file.path().isEmpty() && !m_editor->isReadOnly()) {
        NoPrompts nobody;
        UserPrompts* const asking = std::exchange(m_prompts, &nobody);
        save();
        m_prompts = asking;
    }
    // What is still unsaved is kept at the Die: the logout may go on.
    return true;
}

bool NotepadWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && isVisible())
        m_sessionEnding = true;
    // A file dropped on the text is opened; dropped text is inserted as usual.
    if (watched == m_editor->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop)
                openDropped(urls.first().toLocalFile());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString NotepadWindow::keptTextFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.startsWith(u'/'))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/brontavi/notepad");
}

// Written whole under its name or not at all; the folder is the user's alone.
void NotepadWindow::keepUnsavedText()
{
    const QString folder = keptTextFolder();
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (m_keptPath.isEmpty())
        m_keptPath = QStringLiteral("%1/unsaved-%2-%3.txt")
                         .arg(folder)
                         .arg(QDateTime::currentMSecsSinceEpoch())
                         .arg(QCoreApplication::applicationPid());
    QSaveFile file(m_keptPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(editorText().toUtf8());
        file.commit();
    }
}

void NotepadWindow::forgetKeptText()
{
    if (!m_keptPath.isEmpty())
        QFile::remove(m_keptPath);
    m_keptPath.clear();
}

void NotepadWindow::offerKeptTexts(UserPrompts& prompts)
{
    const QDir folder(keptTextFolder());
    for (const QFileInfo& kept :
         folder.entryInfoList({QStringLiteral("unsaved-*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(kept.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (!prompts.askYesNo(
                tr("When a session ended on %1, Notepad kept a text that had not "
                   "been saved.\n\nDo you want to open it? If not, it is deleted.")
                    .arg(QLocale().toString(kept.lastModified(), QLocale::ShortFormat)))) {
            QFile::remove(kept.filePath());
            continue;
        }
        auto* window = new NotepadWindow(prompts);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showDocument(TextFile(), text);
        window->m_editor->document()->setModified(true);
        window->m_keptPath = kept.filePath();
        window->show();
    }
}

void NotepadWindow::openStartupFile(const QByteArray& path)
{
    if (path.isEmpty())
        return;
    // A link to a missing file is missing too; its file is created.
    if (isMissing(path)) {
        TextFile file(path);
        const bool create = m_prompts->askYesNo(
            tr("The file %1 does not exist.\n\nDo you want to create a new file?")
                .arg(file.displayPath()));
        showDocument(create ? std::move(file) : TextFile(), QString());
        return;
    }
    load(path);
}

void NotepadWindow::closeEvent(QCloseEvent* event)
{
    if (m_sessionEnding) {
        if (m_editor->document()->isModified() && !m_discardedForSession)
            keepUnsavedText();
        event->accept();
        return;
    }
    const bool settled = settleUnsavedChanges();
    if (settled)
        forgetKeptText();
    event->setAccepted(settled);
}

void NotepadWindow::createEditor()
{
    m_editor = new QPlainTextEdit(this);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_defaultPointSize = m_editor->font().pointSize();
    // A scroll bar that came with a long text would narrow the editor, and a
    // new width lays out every line again, at some 330 bytes a line.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        keepCursorLineShaped();
        updateStatus();
    });
    connect(m_editor, &QPlainTextEdit::textChanged, this,
            [this] { m_discardedForSession = false; });
    m_changes = new DocumentChanges(*m_editor->document(), this);
}

namespace {

QAction* addMenuAction(QMenu* menu, const QString& text, const QList<QKeySequence>& shortcuts)
{
    QAction* action = menu->addAction(text);
    action->setShortcuts(shortcuts);
    return action;
}

} // namespace

void NotepadWindow::createFileMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&File"));
    const auto add = [this, menu](const QString& text, const QKeySequence& shortcut, auto slot) {
        QAction* action = addMenuAction(menu, text, {shortcut});
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(tr("&New"), QKeySequence::New, &NotepadWindow::newDocument);
    add(tr("&Open..."), QKeySequence::Open, &NotepadWindow::open);
    m_saveAction = add(tr("&Save"), QKeySequence::Save, &NotepadWindow::save);
    // Not every desktop's key theme has one for Save As; this is the usual one.
    m_saveAsAction = add(tr("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                         &NotepadWindow::saveAs);
    menu->addSeparator();
    add(tr("&Print..."), QKeySequence::Print, &NotepadWindow::print);
    menu->addSeparator();
    add(tr("E&xit"), QKeySequence::Quit, &NotepadWindow::close);
}

void NotepadWindow::createEditMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&Edit"));
    const auto add = [this, menu](const QString& text, const QKeySequence& shortcut, auto slot) {
        QAction* action = addMenuAction(menu, text, {shortcut});
        connect(action, &QAction::triggered, m_editor, slot);
        return action;
    };
    m_undoAction = add(tr("&Undo"), QKeySequence::Undo, &QPlainTextEdit::undo);
    m_redoAction = add(tr("&Redo"), QKeySequence::Redo, &QPlainTextEdit::redo);
    menu->addSeparator();
    m_cutAction = add(tr("Cu&t"), QKeySequence::Cut, &QPlainTextEdit::cut);
    m_copyAction = add(tr("&Copy"), QKeySequence::Copy, &QPlainTextEdit::copy);
    m_pasteAction = add(tr("&Paste"), QKeySequence::Paste, &QPlainTextEdit::paste);
    m_deleteAction = add(tr("De&lete"), QKeySequence::Delete,
                         [this] { m_editor->textCursor().removeSelectedText(); });
    menu->addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, &QPlainTextEdit::selectAll);
    m_timeDateAction =
        add(tr("Time/&Date"), QKeySequence(Qt::Key_F5), [this] { insertTimeDate(); });

    connect(m_editor, &QPlainTextEdit::undoAvailable, m_undoAction, &QAction::setEnabled);
    connect(m_editor, &QPlainTextEdit::redoAvailable, m_redoAction, &QAction::setEnabled);
    connect(m_editor, &QPlainTextEdit::copyAvailable, this, &NotepadWindow::updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &NotepadWindow::updateEditActions);
}

void NotepadWindow::createSearchMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&Search"));
    const auto add = [this, menu](const QString& text, const QKeySequence& shortcut, auto slot) {
        QAction* action = addMenuAction(menu, text, {shortcut});
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(tr("&Find..."), QKeySequence::Find, [this] { showFind(false); });
    add(tr("Find &Next"), QKeySequence(Qt::Key_F3), [this] { find(false); });
    add(tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { find(true); });
    m_replaceAction =
        add(tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { showFind(true); });
    menu->addSeparator();
    add(tr("&Go To..."), QKeySequence(Qt::CTRL | Qt::Key_G), &NotepadWindow::goToLine);

    m_findDialog = new FindDialog(this);
    connect(m_findDialog, &FindDialog::findNext, this, [this] { find(false); });
    connect(m_findDialog, &FindDialog::findPrevious, this, [this] { find(true); });
    connect(m_findDialog, &FindDialog::replace, this, &NotepadWindow::replace);
    connect(m_findDialog, &FindDialog::replaceAll, this, &NotepadWindow::replaceAll);
}

void NotepadWindow::createViewMenu()
{
    QMenu* menu = menuBar()->addMenu(tr("&View"));
    QAction* wrap = menu->addAction(tr("&Word Wrap"));
    wrap->setCheckable(true);
    wrap->setChecked(true);
    connect(wrap, &QAction::toggled, this, [this](bool on) {
        m_editor->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    QAction* status = menu->addAction(tr("&Status Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    menu->addSeparator();
    // Ctrl+= is Ctrl+plus without Shift on most keyboards.
    connect(addMenuAction(menu, tr("Zoom &In"),
                          {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
            &QAction::triggered, this, [this] { setZoom(m_editor->font().pointSize() + 1); });
    connect(addMenuAction(menu, tr("Zoom &Out"), {QKeySequence::ZoomOut}), &QAction::triggered,
            this, [this] { setZoom(m_editor->font().pointSize() - 1); });
    connect(addMenuAction(menu, tr("&Restore Default Zoom"), {QKeySequence(Qt::CTRL | Qt::Key_0)}),
            &QAction::triggered, this, [this] { setZoom(m_defaultPointSize); });
}

void NotepadWindow::createStatusBar()
{
    m_positionLabel = new QLabel(this);
    m_zoomLabel = new QLabel(this);
    m_lineEndLabel = new QLabel(this);
    m_encodingLabel = new QLabel(this);
    for (QLabel* label : {m_positionLabel, m_zoomLabel, m_lineEndLabel, m_encodingLabel})
        statusBar()->addPermanentWidget(label);
}

void NotepadWindow::newDocument()
{
    if (settleUnsavedChanges())
        showDocument(TextFile(), QString());
}

void NotepadWindow::open()
{
    if (!settleUnsavedChanges())
        return;
    const QString path = m_prompts->chooseFileToOpen(m_file.displayPath());
    if (!path.isEmpty())
        load(QFile::encodeName(path));
}

void NotepadWindow::openDropped(const QString& path)
{
    if (settleUnsavedChanges())
        load(QFile::encodeName(path));
}

void NotepadWindow::load(const QByteArray& path)
{
    TextFile file(path);
    if (const auto text = file.read())
        showDocument(std::move(file), *text);
    else
        m_prompts->showError(tr("Cannot open %1:\n%2").arg(file.displayPath(), file.errorString()));
}

bool NotepadWindow::save()
{
    if (m_file.path().isEmpty())
        return saveAs();
    return writeTo(m_file);
}

bool NotepadWindow::saveAs()
{
    const QString path = m_prompts->chooseFileToSave(m_file.displayPath());
    if (path.isEmpty())
        return false;
    // The copy keeps the encoding and line ends of the document being saved.
    TextFile file = m_file;
    file.setPath(QFile::encodeName(path));
    if (!writeTo(file))
        return false;
    m_file = std::move(file);
    updateTitle();
    return true;
}

bool NotepadWindow::writeTo(TextFile& file)
{
    // Asked right before the file is written, after any question on the
    // encoding, so that a change made while that was open is not missed.
    bool declined = false;
    const auto mayOverwrite = [&] {
        declined = !m_prompts->askToOverwrite(
            tr("The file %1 has been changed by another program since it was opened or "
               "saved.\n\nDo you want to overwrite it?")
                .arg(file.displayPath()));
        return !declined;
    };
    const DocumentLines text(*m_editor->document(), *m_changes);
    bool written = file.write(text, false, mayOverwrite);
    // A character the file's encoding cannot hold is never dropped or
    // replaced: the user chooses UTF-8 for the whole file, or nothing is saved.
    if (const auto unstorable = file.unstorable(); !written && unstorable) {
        const QString question =
            tr("The character \u201C%1\u201D (U+%2) on line %3 cannot be stored in %4, which is "
               "in %5.\n\nDo you want to save the whole file as UTF-8 instead? If not, nothing "
               "is saved.")
                .arg(unstorable->character)
                .arg(QString::number(unstorable->codePoint, 16).toUpper().rightJustified(4, u'0'))
                .arg(unstorable->line)
                .arg(file.fileName(), file.encodingName());
        if (!m_prompts->askToChangeEncoding(question))
            return false;
        written = file.write(text, true, mayOverwrite);
    }
    if (declined)
        return false;
    if (!written) {
        m_prompts->showError(tr("Cannot save %1:\n%2").arg(file.displayPath(), file.errorString()));
        return false;
    }
    m_editor->document()->setModified(false);
    m_changes->matchFile(text.paragraphsAreLines());
    forgetKeptText();
    updateStatus();
    if (!file.warning().isEmpty())
        m_prompts->showError(tr("%1 is saved.\n%2").arg(file.displayPath(), file.warning()));
    return true;
}

// True when no unsaved text would be lost: it is unchanged, has just been
// saved, or the user chose to drop it.
bool NotepadWindow::settleUnsavedChanges()
{
    if (!m_editor->document()->isModified())
        return true;
    const auto answer = m_prompts->askAboutUnsavedChanges(
        tr("Do you want to save the changes to %1?").arg(documentName()));
    if (answer == UserPrompts::UnsavedChanges::Save)
        return save();
    return answer == UserPrompts::UnsavedChanges::Discard;
}

void NotepadWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName());
    if (!m_prompts->choosePrinter(printer))
        return;
    m_editor->print(&printer);
    if (printer.printerState() == QPrinter::Error)
        m_prompts->showError(tr("Cannot print %1.").arg(documentName()));
}

// As the user's regional settings write a short time and a short date.
void NotepadWindow::insertTimeDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    m_editor->insertPlainText(locale.toString(now.time(), QLocale::ShortFormat) + u' ' +
                              locale.toString(now.date(), QLocale::ShortFormat));
}

void NotepadWindow::showFind(bool replacing)
{
    const QString selected = m_editor->textCursor().selectedText();
    const bool oneLine = !selected.contains(QChar::ParagraphSeparator);
    m_findDialog->showFor(replacing && !m_editor->isReadOnly(), oneLine ? selected : QString());
}

// Selects the next (previous) occurrence of what the Find box holds, past
// the end (start) of the text going on from its start (end).
bool NotepadWindow::find(bool backward)
{
    const QString sought = m_findDialog->sought();
    if (sought.isEmpty()) {
        showFind(false);
        return false;
    }
    const QTextCursor current = m_editor->textCursor();
    const QTextCursor found = findInDocument(
        *m_editor->document(), sought, backward ? current.selectionStart() : current.selectionEnd(),
        m_findDialog->caseSensitivity(), backward);
    if (found.isNull()) {
        m_prompts->showInformation(tr("Cannot find \u201C%1\u201D.").arg(sought));
        return false;
    }
    m_editor->setTextCursor(found);
    return true;
}

// The selection is replaced when it is what is sought; then the next one is
// found.
void NotepadWindow::replace()
{
    if (m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (cursor.hasSelection() && QString::compare(cursor.selectedText(), m_findDialog->sought(),
                                                  m_findDialog->caseSensitivity()) == 0)
        cursor.insertText(m_findDialog->replacement());
    find(false);
}

void NotepadWindow::replaceAll()
{
    if (m_editor->isReadOnly())
        return;
    const QString sought = m_findDialog->sought();
    const qsizetype replaced =
        replaceAllInDocument(*m_editor->document(), sought, m_findDialog->replacement(),
                             m_findDialog->caseSensitivity());
    if (replaced == 0)
        m_prompts->showInformation(tr("Cannot find \u201C%1\u201D.").arg(sought));
    else
        statusBar()->showMessage(tr("%n replaced", nullptr, int(replaced)));
}

void NotepadWindow::goToLine()
{
    const int line = m_prompts->chooseLine(m_editor->textCursor().blockNumber() + 1,
                                           m_editor->document()->blockCount());
    if (line <= 0)
        return;
    m_editor->setTextCursor(QTextCursor(m_editor->document()->findBlockByNumber(line - 1)));
    m_editor->centerCursor();
}

void NotepadWindow::setZoom(int pointSize)
{
    QFont font = m_editor->font();
    font.setPointSize(std::clamp(pointSize, smallestPointSize, largestPointSize));
    m_editor->setFont(font);
    updateStatus();
}

void NotepadWindow::showDocument(TextFile file, const QString& text)
{
    m_file = std::move(file);
    m_editor->setWordWrapMode(longestLine(text) > longestLineWrappedAtWords
                                  ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The lines of the old text are gone with it.
    m_shapedLine = QTextCursor();
    m_editor->setPlainText(text);
    m_changes->matchFile(m_file.holdsLastText());
    keepCursorLineShaped();
    // A file whose bytes an edit could not keep is only shown.
    const bool readOnly = m_file.isReadOnly();
    m_editor->setReadOnly(readOnly);
    m_saveAction->setEnabled(!readOnly);
    m_saveAsAction->setEnabled(!readOnly);
    m_timeDateAction->setEnabled(!readOnly);
    m_replaceAction->setEnabled(!readOnly);
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    updateEditActions();
    updateTitle();
    updateStatus();
}

// Cut, Copy and Delete need a selection, and Cut, Paste and Delete a text
// that may be changed.
void NotepadWindow::updateEditActions()
{
    const bool selected = m_editor->textCursor().hasSelection();
    const bool editable = !m_editor->isReadOnly();
    m_cutAction->setEnabled(selected && editable);
    m_copyAction->setEnabled(selected);
    m_deleteAction->setEnabled(selected && editable);
    m_pasteAction->setEnabled(m_editor->canPaste());
}

void NotepadWindow::updateStatus()
{
    const QTextCursor cursor = m_editor->textCursor();
    m_positionLabel->setText(
        tr("Ln %1, Col %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    m_zoomLabel->setText(
        tr("%1%").arg(qRound(100.0 * m_editor->font().pointSize() / m_defaultPointSize)));
    switch (m_file.firstLineEnd()) {
    case TextFile::LineEnd::CrLf:
        m_lineEndLabel->setText(tr("Windows (CR LF)"));
        break;
    case TextFile::LineEnd::Cr:
        m_lineEndLabel->setText(tr("Macintosh (CR)"));
        break;
    case TextFile::LineEnd::Lf:
        m_lineEndLabel->setText(tr("Unix (LF)"));
        break;
    }
    m_encodingLabel->setText(m_file.encodingName());
}

// The raw text keeps no-break spaces, which plain text would turn into blanks;
// the editor's block and line separators are the file's line ends.
QString NotepadWindow::editorText() const
{
    QString text = m_editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString NotepadWindow::documentName() const
{
    return m_file.path().isEmpty() ? tr("Untitled") : m_file.fileName();
}

void NotepadWindow::updateTitle()
{
    // Qt takes "[*]" in a title as the place of its modified marker; doubled,
    // it is shown as typed.
    QString name = documentName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(m_editor->isReadOnly() ? tr("Notepad - %1 (read-only)").arg(name)
                                          : tr("Notepad - %1").arg(name));
}

// Qt drops a line's glyphs after drawing it and shapes the whole line again for
// each blink of the cursor, which for a line of a megabyte is a busy processor
// while nothing happens; the line with the cursor keeps its glyphs instead.
// After Backspace at the start of a line joins it to the line above, the
// cursor's block is the one followed already, yet it never kept its glyphs;
// so the cache, a mere flag, is turned on every time.
void NotepadWindow::keepCursorLineShaped()
{
    const QTextBlock line = m_editor->textCursor().block();
    if (m_shapedLine.block() != line) {
        if (QTextLayout* previous = m_shapedLine.block().layout())
            previous->setCacheEnabled(false);
        m_shapedLine = QTextCursor(line);
    }
    line.layout()->setCacheEnabled(true);
}
