#include "NotepadWindow.h"

#include "DocumentChanges.h"
#include "DocumentLines.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSessionManager>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr QSize initialWindowSize(720, 540);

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
    QString chooseFileToOpen(const QString&) override { return {}; }
    QString chooseFileToSave(const QString&) override { return {}; }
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
    updateTitle();
    resize(initialWindowSize);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!settleForSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    });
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
    // A scroll bar that came with a long text would narrow the editor, and a
    // new width lays out every line again, at some 330 bytes a line.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
            &NotepadWindow::keepCursorLineShaped);
    connect(m_editor, &QPlainTextEdit::textChanged, this,
            [this] { m_discardedForSession = false; });
    m_changes = new DocumentChanges(*m_editor->document(), this);
}

void NotepadWindow::createFileMenu()
{
    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    const auto addFileAction = [this, fileMenu](const QString& text, const QKeySequence& shortcut,
                                                auto slot) {
        QAction* action = fileMenu->addAction(text);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addFileAction(tr("&Open..."), QKeySequence::Open, &NotepadWindow::open);
    m_saveAction = addFileAction(tr("&Save"), QKeySequence::Save, &NotepadWindow::save);
    // Not every desktop's key theme has one for Save As; this is the usual one.
    m_saveAsAction = addFileAction(
        tr("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &NotepadWindow::saveAs);
    fileMenu->addSeparator();
    addFileAction(tr("E&xit"), QKeySequence::Quit, &NotepadWindow::close);
}

void NotepadWindow::open()
{
    if (!settleUnsavedChanges())
        return;
    const QString path = m_prompts->chooseFileToOpen(m_file.displayPath());
    if (!path.isEmpty())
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
    updateTitle();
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
