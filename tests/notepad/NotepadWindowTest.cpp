/*
 * Drives a whole Notepad window through its menus, keys and drops, and compares the bytes on disk,
 * the text, the title and the questions asked with what is expected. A test with rows comes as a
 * pair: the _data method fills the table and the method of the same name runs once per row. The
 * usual path is a file in a temporary folder, a window built on prompts that answer in the user's
 * place, an edit and a Save. Replies are set before the action that asks for them. The helpers at
 * the top type, pick menu items and read files by their raw byte names.
 */
#include "NotepadWindow.h"

#include "ActingUser.h"
#include "DialogPrompts.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "Translations.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using UnsavedChanges = UserPrompts::UnsavedChanges;

// What goes wrong with a save in faultySaveKeepsOldFileAndDocument. Most values take effect in its
// switch, between opening the file and saving it. Two reach further back: FullFileSystem needs a
// small file system mounted before the file is written, and NoSuchFolder leaves the folder out
// from the start. A new value needs its case in the switch and its place in the checks after the
// save.
enum class SaveFault {
    FullFileSystem,
    ReadOnlyFile,
    FolderRemoved,
    FileSizeLimit,
    NoSuchFolder,     // a new file, in a folder that does not exist
    ReplacedByFolder, // the opened file, replaced by a folder
};
// Lets the enum be a column of a test table, whose values travel as QVariant. The macro has to be
// used outside any namespace, so it cannot move into the unnamed one below.
Q_DECLARE_METATYPE(SaveFault)

// Where a saved file lies and who saves it.
// What another program does to the file while Notepad has it open.
enum class OtherChange { None, Rewritten, Replaced, Removed, Created };
// Created is the odd one: with it no file exists when Notepad opens the path, so the test has to
// answer the question about creating it first.
Q_DECLARE_METATYPE(OtherChange)

enum class SaveSetting {
    OwnFile,        // the saver's own file in the saver's own folder
    SavedByRoot,    // another user's file, saved by root
    ReadOnlyFolder, // the saver's file in a folder the saver may not write in
    GroupShared,    // another user's file the saver's group may write, in a shared folder
};
Q_DECLARE_METATYPE(SaveSetting)

namespace {

// Item texts as the untranslated menus show them, with the ampersand, because menuItem compares
// whole texts. Once a translator is installed they find nothing; speaksTheUsersLanguage therefore
// goes from the English text to its index and from there to the translated text.
const QString exitItem = QStringLiteral("E&xit");
const QString openItem = QStringLiteral("&Open...");
const QString newItem = QStringLiteral("&New");
// Not an item: a file dropped on the window.
const QString dropped = QStringLiteral("a drop");
const QString saveItem = QStringLiteral("&Save");

// Gives the first plain text editor among the window's descendants. The tests use the result
// without a check, so the window must own its editor as soon as it is constructed.
QPlainTextEdit* editorOf(const NotepadWindow& window)
{
    return window.findChild<QPlainTextEdit*>();
}

// The title as the window system shows it, after Qt has read its markers.
QString shownTitle(NotepadWindow& window)
{
    // Asking for the id makes Qt create the native window; a window never shown may have no
    // windowHandle before that. The handle's title is the one with "[*]" already read as the
    // modified marker, so a file named "notes[*].txt" shows here whether its name was escaped.
    window.winId();
    return window.windowHandle()->title();
}

// Looks one level deep, through the items of the top-level menus, and gives the first whose text
// is the same to the letter. An item in a submenu is not found and gives null.
QAction* menuItem(NotepadWindow& window, const QString& item)
{
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == item)
                return action;
        }
    }
    return nullptr;
}

// Picks an item of the menus, as a user would: one that is not enabled does
// nothing.
bool chooseFromMenu(NotepadWindow& window, const QString& item)
{
    QAction* action = menuItem(window, item);
    if (action)
        action->trigger();
    // True tells that the item exists, not that it ran: trigger does nothing on a disabled action.
    // Tests that depend on the effect check the effect itself.
    return action;
}

// Drops the file on the text, as a file manager does.
void dropFile(NotepadWindow& window, const QString& path)
{
    // May live on the stack, as sendEvent handles both events before it returns.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // An editor that scrolls receives drops on its viewport, not on its frame. The middle lies
    // inside it whatever size the window has.
    QWidget* target = editorOf(window)->viewport();
    const QPointF at(target->width() / 2, target->height() / 2);
    // A drag announces itself with an enter event before the drop, and a widget accepts or refuses
    // the data there. Here the drop is sent in either case, so a refusal has to show in the
    // outcome the test compares.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Selects from the first position to the second.
void select(QPlainTextEdit* editor, int anchor, int position)
{
    // The first setPosition moves anchor and cursor together, the second only the cursor. In "one
    // two" the positions 0 and 4 select "one " with its blank; two equal positions leave a bare
    // cursor without a selection.
    QTextCursor cursor(editor->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // The cursor built above is separate from the editor's own; the selection takes effect only
    // when it is handed over.
    editor->setTextCursor(cursor);
}

// Joins the labels in the order findChildren gives them, so the expected texts also fix the order
// of the fields, as in "Ln 1, Col 1 | 100% | Unix (LF) | UTF-8". Empty and hidden labels drop out
// without leaving a separator behind.
QString statusText(NotepadWindow& window)
{
    QStringList texts;
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        // Asks whether the label would show if the bar did, so the text can be read even while the
        // bar or the window is hidden.
        if (label->isVisibleTo(window.statusBar()) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QStringLiteral(" | "));
}

// Types at the end of the document; key clicks carry their text, so any
// character can be typed.
void typeAtEnd(QPlainTextEdit* editor, const QString& text)
{
    // Goes to the end through the editor's own key handling, which also drops a selection. If the
    // text ends in a line feed, the typing starts on the empty last line.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
        // A line feed must be the Return key, so that the editor starts a new paragraph as it does
        // for a user. Other characters have no fitting key code and are sent as text with
        // Key_unknown.
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types at the end of the given line, counted from 1.
void typeAtEndOfLine(QPlainTextEdit* editor, int line, const QString& text)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types at the start of the first line.
void typeAtStart(QPlainTextEdit* editor, const QString& text)
{
    // Ctrl+Home puts the cursor before the first character of the document. A byte order mark is
    // no part of the shown text, so in a file with one the typed text lands after it.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Lines of text, CR LF ended, of about the given size.
QByteArray textOfSize(qsizetype size)
{
    // Adds whole lines until the size is reached, so the result may run over by part of a line; a
    // caller that needs the exact size cuts it with first. The lines are numbered, so no two are
    // alike and a piece written to the wrong place shows in a comparison. Size 0 gives an empty
    // text.
    QByteArray text;
    for (int line = 1; text.size() < size; ++line)
        text += "line " + QByteArray::number(line) + " of the notes\r\n";
    return text;
}

// count lines of the given text, each ending in a line feed.
QByteArray linesOf(const QByteArray& line, qint64 count)
{
    return (line + '\n').repeated(qsizetype(count));
}

// The most lines of this text, each ending in a line feed, a file may hold.
qint64 mostLinesOf(const QByteArray& line)
{
    // The limit grows with the size of the file, so it cannot be read off directly; the loop adds
    // lines while one more still fits. With "x" a line takes 2 bytes. By the limits the refusal
    // message states, 100 000 lines and one more for every 80 bytes, it ends at 102 564 lines:
    // their 205 128 bytes allow 2 564 extra lines, and the next line would not be covered.
    qint64 count = 1;
    while (count + 1 <= TextFile::maximumLinesFor((count + 1) * (line.size() + 1)))
        ++count;
    return count;
}

// Writes blocks until the file system has no room left.
void fillFileSystem(const QString& path)
{
    // A failed open skips the loop. Otherwise it ends only when a write fails or writes nothing,
    // so the path must lie on a small file system: its one caller has mounted a tmpfs there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    const QByteArray block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);
}

// The names in a folder, as the bytes they are.
QByteArrayList entriesOf(const QByteArray& folder)
{
    // Reads the folder with the C calls, because QDir would decode the names and could not give
    // back bytes that are invalid in its encoding. A folder that cannot be opened gives an empty
    // list.
    QByteArrayList names;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != "..")
            names << name;
    }
    if (dir)
        ::closedir(dir);
    // readdir gives names in no fixed order; sorted by their bytes they can be compared with a
    // list written out in a test, such as "link.txt" before "notes.txt".
    std::sort(names.begin(), names.end());
    return names;
}

// Creates the file or empties an old one, under a name given as bytes. True only if the whole text
// went out in one write and close reported no error; close comes before the test of written, so
// the descriptor is released after a short write too.
bool putBytesAt(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && written;
}

// Opens by bytes for names Qt would not decode faithfully, then lets QFile read; AutoCloseHandle
// makes it close the descriptor. A failure gives a text of its own, so a comparison cannot take a
// missing file for an empty one.
QByteArray bytesAt(const QByteArray& path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "(unreadable)";
    return file.readAll();
}

// The most memory this process has held since the peak was last reset, in MB.
qint64 peakMegabytes()
{
    // VmHWM is the kernel's high-water mark of resident memory, in kB. From "VmHWM:   204800 kB"
    // the part after the colon is read; stoll skips the blanks and stops at the unit, which gives
    // 200. Without such a line the result is -1, which the caller has to rule out.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) / 1024;
    }
    return -1;
}

// From here on the peak counts from the memory now held.
void resetPeak()
{
    // Linux takes a 5 written here as the order to set the high-water mark back to the memory now
    // resident. Without it, a peak left by an earlier test would hide what this one takes.
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

// Qt Test calls the private slots as tests, initTestCase once before the others, and a slot ending
// in _data only to fill the table of its namesake. Tests build their own prompts and windows, so
// what can pass from one to the next belongs to the process: clipboard, default locale,
// environment, translators and file size limit. A test that changes one of the last four has to
// put it back.
class NotepadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensTheNamedFileShowingTextAndName_data();
    void opensTheNamedFileShowingTextAndName();
    void savesEditsInTheFilesOwnFormat_data();
    void savesEditsInTheFilesOwnFormat();
    void savesUntitledDocumentUnderChosenName();
    void startsFromUnusablePath_data();
    void startsFromUnusablePath();
    void asksBeforeDroppingUnsavedChanges_data();
    void asksBeforeDroppingUnsavedChanges();
    void settlesUnsavedTextForTheSessionManager_data();
    void settlesUnsavedTextForTheSessionManager();
    void faultySaveKeepsOldFileAndDocument_data();
    void faultySaveKeepsOldFileAndDocument();
    void refusesOddFilesAtOnce_data();
    void refusesOddFilesAtOnce();
    void savesEachLineInTheFilesEncoding_data();
    void savesEachLineInTheFilesEncoding();
    void opensFilesUpToTheLimits_data();
    void opensFilesUpToTheLimits();
    void keepsTheBytesNotEdited_data();
    void keepsTheBytesNotEdited();
    void saveKeepsModeOwnerAndLinks_data();
    void saveKeepsModeOwnerAndLinks();
    void asksBeforeOverwritingAnotherProgramsChange_data();
    void asksBeforeOverwritingAnotherProgramsChange();
    void overwriteQuestionDefaultsToNo();
    void asksAboutAChangeRightBeforeTheWrite_data();
    void asksAboutAChangeRightBeforeTheWrite();
    void fileReplacedInAFolderNotSyncedIsSaved();
    void attributeNoReplacementCanTakeIsKeptInPlace();
    void opensAndSavesTheFileItsBytesName_data();
    void opensAndSavesTheFileItsBytesName();
    void saveAsHasItsShortcut();
    void lineJoinedByBackspaceKeepsItsGlyphs();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void editCommandsByShortcutAndMenu_data();
    void editCommandsByShortcutAndMenu();
    void insertsTimeAndDateInTheUsersFormat_data();
    void insertsTimeAndDateInTheUsersFormat();
    void findsAndReplaces_data();
    void findsAndReplaces();
    void replaceAllKeepsTheBytesOfOtherLines_data();
    void replaceAllKeepsTheBytesOfOtherLines();
    void printsToAPdfFile_data();
    void printsToAPdfFile();
    void statusBarTellsWhereAndHow_data();
    void statusBarTellsWhereAndHow();
    void viewSwitchesAndZoom_data();
    void viewSwitchesAndZoom();
    void savesAfterAnyEditsAsAFullComparisonWould();

private:
    // True only if this process is root and has mounts of its own. The rows that need a full file
    // system are skipped otherwise.
    bool m_privateMounts = false;
};

// The conditions are tried in order and stop at the first that fails, so a run without root
// changes no mounts. Making "/" private after unshare is needed as well: a new mount namespace can
// still pass its mounts on to the one it was copied from, and the test's file systems would then
// appear there.
void NotepadWindowTest::initTestCase()
{
    // As Notepad's main does, so that a write past the file size limit fails
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Small file systems are mounted where only this process sees them, and
    // they go when it ends.
    m_privateMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Beyond the plain first name, the rows hold blanks, characters a shell would act on, Qt's title
// marker and letters that take more than one byte. A path that went through a shell or a title
// unescaped on its way would not come out as the same name.
void NotepadWindowTest::opensTheNamedFileShowingTextAndName_data()
{
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("plain name") << QStringLiteral("brontavi.txt");
    QTest::newRow("blanks") << QStringLiteral("read me now.txt");
    QTest::newRow("blank in a folder name") << QStringLiteral("old files/read me.txt");
    QTest::newRow("quotes") << QStringLiteral("it's a \"quoted\" name.txt");
    QTest::newRow("semicolon") << QStringLiteral("first;second.txt");
    QTest::newRow("command substitution") << QStringLiteral("$(touch injected).txt");
    QTest::newRow("backticks, pipe and ampersand") << QStringLiteral("`id` | cat & more.txt");
    QTest::newRow("modified marker") << QStringLiteral("notes[*].txt");
    QTest::newRow("non-ASCII") << QStringLiteral("Übersicht für Ärzte.txt");
}

void NotepadWindowTest::opensTheNamedFileShowingTextAndName()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    const QString path = dir.filePath(relativePath);
    // Needed for "old files/read me.txt", whose folder is not there yet. For the other rows the
    // folder exists, and mkpath then succeeds without doing anything.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The text repeats the file's name, so opening a wrong file shows in the comparison of the
    // text, not only in the title.
    const QByteArray content = "This is " + relativePath.toUtf8() + "\r\n";
    QVERIFY(PutFile(path, content));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);

    window.openStartupFile(QFile::encodeName(path));

    QCOMPARE(editorOf(window)->toPlainText(), "This is " + relativePath + "\n");
    // The title holds the last part of the path only: "old files/read me.txt" appears as "Notepad
    // - read me.txt".
    QCOMPARE(shownTitle(window), "Notepad - " + QFileInfo(path).fileName());
    QVERIFY2(prompts.questions.isEmpty(), "an existing file is opened without asking");
    QCOMPARE(prompts.errors, QStringList());
}

void NotepadWindowTest::savesEditsInTheFilesOwnFormat_data()
{
    // The typed text holds plain line feeds; the saved bytes show which line end they became on
    // disk.
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("CR LF kept") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("three\n")
                                << QByteArray("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("LF kept") << QByteArray("one\ntwo\n") << QStringLiteral("three\n")
                             << QByteArray("one\ntwo\nthree\n");
    // In Latin-1 E9 is é and A0 the no-break space. The typed "été" must come out as E9 74 E9,
    // with the file's CR LF after it, and the A0 must not turn into an ordinary blank on its way
    // through the editor.
    QTest::newRow("Latin-1 and no-break space kept")
        << QByteArray("caf\xE9\xA0!\r\n") << QStringLiteral("été\n")
        << QByteArray("caf\xE9\xA0!\r\n\xE9t\xE9\r\n");
    // An empty file has no line end to go by, so the typed one is stored as a bare line feed.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("hello\nworld")
                                << QByteArray("hello\nworld");
}

void NotepadWindowTest::savesEditsInTheFilesOwnFormat()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brontavi.txt"));
    QVERIFY(PutFile(path, original));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));

    typeAtEnd(editorOf(window), typed);
    // Without this, a Save that skipped an unchanged document could not be told from an edit that
    // never arrived.
    QVERIFY2(editorOf(window)->document()->isModified(), "typing marks the text changed");
    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(FileBytes(path), saved);
    QCOMPARE(prompts.errors, QStringList());
    QVERIFY2(!editorOf(window)->document()->isModified(), "saved text counts as unchanged");
    // A document opened from a file has a name, so Save must not ask for one.
    QCOMPARE(prompts.saveDialogs, 0);
}

// Without a name, Save goes through the dialog, exactly once, and the document then takes the name
// chosen there. The new file gets bare line feeds, as there was no file whose line ends could be
// kept.
void NotepadWindowTest::savesUntitledDocumentUnderChosenName()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    prompts.pathToSave = dir.filePath(QStringLiteral("chosen name.txt"));
    NotepadWindow window(prompts);
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - Untitled"));

    typeAtEnd(editorOf(window), QStringLiteral("hello\n"));
    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(prompts.saveDialogs, 1);
    QCOMPARE(FileBytes(prompts.pathToSave), QByteArray("hello\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - chosen name.txt"));
}

void NotepadWindowTest::startsFromUnusablePath_data()
{
    QTest::addColumn<bool>("pathIsFolder");
    QTest::addColumn<bool>("pathIsLink");
    QTest::addColumn<bool>("createReply");
    QTest::addColumn<bool>("asksToCreate");
    QTest::addColumn<bool>("reportsError");
    QTest::addColumn<QString>("title");

    QTest::newRow("missing file, created")
        << false << false << true << true << false << QStringLiteral("Notepad - new notes.txt");
    QTest::newRow("missing file, not created")
        << false << false << false << true << false << QStringLiteral("Notepad - Untitled");
    // The link points to a file that is not there, so opening it counts as opening a missing file.
    // Saving has to make the target and leave the link itself in place.
    QTest::newRow("link to a missing file, created")
        << false << true << true << true << false << QStringLiteral("Notepad - new notes.txt");
    // A folder is refused with an error and not offered for creation. The reply stands at yes, so
    // a question asked by mistake would show in the count.
    QTest::newRow("folder") << true << false << true << false << true
                            << QStringLiteral("Notepad - Untitled");
}

void NotepadWindowTest::startsFromUnusablePath()
{
    QFETCH(bool, pathIsFolder);
    QFETCH(bool, pathIsLink);
    QFETCH(bool, createReply);
    QFETCH(bool, asksToCreate);
    QFETCH(bool, reportsError);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new notes.txt"));
    if (pathIsFolder)
        QVERIFY(QDir().mkdir(path));
    // The link names its file from the link's folder, which the save follows.
    const QString linkTarget = dir.filePath(QStringLiteral("target.txt"));
    if (pathIsLink)
        QVERIFY(QFile::link(QStringLiteral("target.txt"), path));
    ScriptedPrompts prompts;
    // The answer is fixed before openStartupFile, which asks whether to create the missing file
    // while it runs.
    prompts.yesNoReply = createReply;
    NotepadWindow window(prompts);

    window.openStartupFile(QFile::encodeName(path));

    QCOMPARE(prompts.questions.size(), asksToCreate ? 1 : 0);
    if (asksToCreate) {
        QVERIFY2(prompts.questions.first().contains(QStringLiteral("does not exist")),
                 qPrintable(prompts.questions.first()));
        QVERIFY2(prompts.questions.first().contains(path), "the question names the file");
    }
    QCOMPARE(prompts.errors.size(), reportsError ? 1 : 0);
    if (reportsError)
        QVERIFY2(prompts.errors.first().contains(path), "the error names the file");
    QCOMPARE(shownTitle(window), title);
    QCOMPARE(editorOf(window)->toPlainText(), QString());

    // Only a created document is saved under the given name; an untitled one
    // asks for a name, which this test declines.
    typeAtEnd(editorOf(window), QStringLiteral("hello"));
    QVERIFY(chooseFromMenu(window, saveItem));
    // Only a yes to the question gives the document the path as its name. Otherwise it is
    // untitled, and Save has to open the dialog.
    const bool created = asksToCreate && createReply;
    QCOMPARE(prompts.saveDialogs, created ? 0 : 1);
    // isFile follows links, so in the link row it becomes true once the target has been written.
    // In the folder row it stays false, as the path still names a folder.
    QCOMPARE(QFileInfo(path).isFile(), created);
    if (created)
        QCOMPARE(FileBytes(path), QByteArray("hello"));
    if (pathIsLink) {
        QVERIFY2(QFileInfo(path).isSymLink(), "the link stays a link");
        QCOMPARE(FileBytes(linkTarget), QByteArray("hello"));
    }
}

void NotepadWindowTest::asksBeforeDroppingUnsavedChanges_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<UnsavedChanges>("reply");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QByteArray>("savedBytes");

    const QByteArray original("first\r\n");
    const QByteArray edited("first\r\nsecond");
    // Four ways to leave the document with four cases each make sixteen rows. The edited text has
    // no line end after "second", because the typing adds none and a save must not either.
    for (const QString& leaveBy : {exitItem, openItem, newItem, dropped}) {
        const QByteArray item = leaveBy.toUtf8();
        // The reply would keep the document, so leaving proves nobody was asked.
        QTest::addRow("%s, unchanged", item.data())
            << leaveBy << false << UnsavedChanges::Cancel << false << true << original;
        QTest::addRow("%s, save", item.data())
            << leaveBy << true << UnsavedChanges::Save << true << true << edited;
        QTest::addRow("%s, discard", item.data())
            << leaveBy << true << UnsavedChanges::Discard << true << true << original;
        QTest::addRow("%s, cancel", item.data())
            << leaveBy << true << UnsavedChanges::Cancel << true << false << original;
    }
}

void NotepadWindowTest::asksBeforeDroppingUnsavedChanges()
{
    QFETCH(QString, leaveBy);
    QFETCH(bool, edited);
    QFETCH(UnsavedChanges, reply);
    QFETCH(bool, asked);
    QFETCH(bool, left);
    QFETCH(QByteArray, savedBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brontavi.txt"));
    QVERIFY(PutFile(path, "first\r\n"));
    ScriptedPrompts prompts;
    prompts.unsavedChangesReply = reply;
    prompts.pathToOpen = dir.filePath(QStringLiteral("other.txt"));
    QVERIFY(PutFile(prompts.pathToOpen, "other\r\n"));
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    // Exit is judged by the window no longer being visible, which means something only if it was
    // shown before.
    window.show();
    if (edited)
        typeAtEnd(editorOf(window), QStringLiteral("second"));

    // A drop has no menu item, so it takes its own path here; from then on it is held to the same
    // results as Open with the same file.
    if (leaveBy == dropped)
        dropFile(window, prompts.pathToOpen);
    else
        QVERIFY(chooseFromMenu(window, leaveBy));

    QCOMPARE(prompts.questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(prompts.questions.first().contains(QStringLiteral("brontavi.txt")),
                 "the question names the document");
    // What leaving looks like depends on the way: Exit hides the window, New brings the title
    // "Untitled", Open and a drop bring the other file's name. Comparing the condition with left
    // covers both outcomes, so after Cancel the sign of leaving must be absent.
    if (leaveBy == exitItem)
        QCOMPARE(!window.isVisible(), left);
    else if (leaveBy == newItem)
        QCOMPARE(shownTitle(window) == QStringLiteral("Notepad - Untitled"), left);
    else
        QCOMPARE(shownTitle(window) == QStringLiteral("Notepad - other.txt"), left);
    // After Exit the text is not looked at. In the other rows it is the old text with the typed
    // line if the user cancelled, empty after New, and otherwise the other file's text. Only the
    // cancelled document may still count as changed.
    if (leaveBy != exitItem) {
        QCOMPARE(editorOf(window)->toPlainText(), !left ? QStringLiteral("first\nsecond")
                                                  : leaveBy == newItem ? QString()
                                                                       : QStringLiteral("other\n"));
        QCOMPARE(editorOf(window)->document()->isModified(), !left);
    }
    QCOMPARE(FileBytes(path), savedBytes);
}

// The session manager's save: asked, the answer settles the text as a close
// would, and Cancel calls the logout off; not asked, a file is saved unless
// that needs a question (another program changed it), which nobody is asked,
// and the logout goes on, the text being kept at the Die.
void NotepadWindowTest::settlesUnsavedTextForTheSessionManager_data()
{
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("changedByAnother");
    QTest::addColumn<UnsavedChanges>("reply");
    QTest::addColumn<bool>("logoutGoesOn");
    QTest::addColumn<QByteArray>("savedBytes");

    const QByteArray original("first\r\n");
    const QByteArray edited("first\r\nsecond");
    const QByteArray other("other\n");
    QTest::newRow("asked, save") << true << true << false << UnsavedChanges::Save << true << edited;
    QTest::newRow("asked, discard")
        << true << true << false << UnsavedChanges::Discard << true << original;
    QTest::newRow("asked, cancel")
        << true << true << false << UnsavedChanges::Cancel << false << original;
    // In the untitled rows the last column is not used: the window never opens the file, and the
    // test compares the file with its first bytes instead.
    QTest::newRow("asked, untitled, cancel")
        << true << false << false << UnsavedChanges::Cancel << false << QByteArray();
    // Where nobody may be asked the reply is Cancel. Had it been asked for after all, it would
    // have called off the logout, so a logout that goes on speaks against a hidden question.
    QTest::newRow("not asked, a file")
        << false << true << false << UnsavedChanges::Cancel << true << edited;
    QTest::newRow("not asked, a file another program changed")
        << false << true << true << UnsavedChanges::Cancel << true << other;
    QTest::newRow("not asked, untitled")
        << false << false << false << UnsavedChanges::Cancel << true << QByteArray();
}

void NotepadWindowTest::settlesUnsavedTextForTheSessionManager()
{
    QFETCH(bool, mayAsk);
    QFETCH(bool, titled);
    QFETCH(bool, changedByAnother);
    QFETCH(UnsavedChanges, reply);
    QFETCH(bool, logoutGoesOn);
    QFETCH(QByteArray, savedBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "first\r\n"));
    ScriptedPrompts prompts;
    prompts.unsavedChangesReply = reply;
    // Were the question about another program's change asked, this yes would let the save
    // overwrite it. Finding "other\n" in the file afterwards shows that the save was given up
    // instead.
    prompts.overwriteReply = true;
    NotepadWindow window(prompts);
    if (titled)
        window.openStartupFile(QFile::encodeName(path));
    window.show();
    typeAtEnd(editorOf(window), QStringLiteral("second"));
    // The change comes after the file was opened and edited, so the window holds a text whose file
    // has since moved on.
    if (changedByAnother)
        QVERIFY(PutFile(path, "other\n"));

    // The result tells whether the logout may go on, not whether anything was saved: in the row
    // with another program's change it is true although the text stays unsaved.
    QCOMPARE(window.settleForSessionEnd(mayAsk), logoutGoesOn);

    QCOMPARE(prompts.questions.size(), mayAsk ? 1 : 0);
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(FileBytes(path), titled ? savedBytes : QByteArray("first\r\n"));
}

void NotepadWindowTest::faultySaveKeepsOldFileAndDocument_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("reason");

    // A file within one page and one of many, so that a fault may come in the
    // middle of the write.
    for (const int size : {1024, 64 * 1024}) {
        const QByteArray kb = QByteArray::number(size / 1024) + " KB";
        QTest::addRow("full file system, %s", kb.data())
            << SaveFault::FullFileSystem << size << false
            << QStringLiteral("No space left on device");
        QTest::addRow("read-only file, %s", kb.data())
            << SaveFault::ReadOnlyFile << size << false << QStringLiteral("Permission denied");
        QTest::addRow("folder removed, %s", kb.data())
            << SaveFault::FolderRemoved << size << false
            << QStringLiteral("No such file or directory");
        QTest::addRow("file size limit, %s", kb.data())
            << SaveFault::FileSizeLimit << size << false << QStringLiteral("File too large");
    }
    // Written in place, as in a folder where no new file can be made; whole
    // pages, so that the added line needs room the disk does not have.
    for (const int size : {4 * 1024, 64 * 1024}) {
        const QByteArray kb = QByteArray::number(size / 1024) + " KB";
        QTest::addRow("in place, full file system, %s", kb.data())
            << SaveFault::FullFileSystem << size << true
            << QStringLiteral("No space left on device");
        QTest::addRow("in place, file size limit, %s", kb.data())
            << SaveFault::FileSizeLimit << size << true << QStringLiteral("File too large");
    }
    // With size 0 there is no old file and no old text. The path is opened all the same, the
    // question whether to create it is answered yes, and only the save meets the missing folder.
    QTest::newRow("new file in a folder that does not exist")
        << SaveFault::NoSuchFolder << 0 << false << QStringLiteral("No such file or directory");
    // The path is an ordinary file when it is opened and a folder when it is saved, so the check
    // made at opening no longer holds.
    QTest::newRow("opened file replaced by a folder")
        << SaveFault::ReplacedByFolder << 1024 << false << QStringLiteral("It is a folder");
}

// Each row takes the same course: prepare the folder, open the file, type at its start, bring in
// the fault, save, and look at what is left. The save must give one error naming the file and the
// reason, keep text, title and modified mark, and leave the old bytes with no stray file beside
// them. For the full file system and the size limit, the fault is then lifted and a second save
// must go through.
void NotepadWindowTest::faultySaveKeepsOldFileAndDocument()
{
    QFETCH(SaveFault, fault);
    QFETCH(int, size);
    QFETCH(bool, inPlace);
    QFETCH(QString, reason);
    if (fault == SaveFault::FullFileSystem && !m_privateMounts)
        QSKIP("mounting a small file system needs root");
    QTemporaryDir dir;
    // QTemporaryDir makes a folder that only its owner may enter. The in-place rows save as an
    // ActingUser, and another user has to be able to pass through it to the file.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath(QStringLiteral("notes"));
    if (fault != SaveFault::NoSuchFolder)
        QVERIFY(QDir().mkdir(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    // Room for the old file and its replacement once the filler is gone.
    const QByteArray mountOptions = "size=" + QByteArray::number(2 * size + 64 * 1024);
    // The mounted file system covers the empty folder until it is unmounted, so the file must be
    // written after this step. Its size is twice the file and 64 KB more, which makes 192 KB for
    // the 64 KB rows.
    if (fault == SaveFault::FullFileSystem)
        QVERIFY(::mount("tmpfs", folderName.constData(), "tmpfs", 0, mountOptions.constData()) ==
                0);
    // Guards run in the reverse order of their declaration: the folder's mode is put back first,
    // then the file system is unmounted, and the temporary folder is removed last. A folder with
    // something still mounted in it could not be removed.
    const auto unmount = qScopeGuard([&] {
        if (fault == SaveFault::FullFileSystem)
            ::umount(folderName.constData());
    });
    const QString path = folder + QStringLiteral("/notes.txt");
    // textOfSize may run over, so the text is cut to the exact size; the in-place rows need files
    // that fill whole pages.
    const QByteArray original = textOfSize(size).first(size);
    if (fault != SaveFault::NoSuchFolder)
        QVERIFY(PutFile(path, original));
    // Two conditions together force a write in place: the file belongs to the one who saves, and
    // the folder, at 0555, takes no new file, so no replacement can be made beside the old one.
    if (inPlace) {
        QVERIFY(giveToActingUser(path));
        QVERIFY(::chmod(folderName.constData(), 0555) == 0);
    }
    // Runs when the test returns, also after a failed check. Without the right to write in the
    // folder, its files could not be removed along with it.
    const auto restore = qScopeGuard([&] { ::chmod(folderName.constData(), 0755); });
    ScriptedPrompts prompts;
    // Asked whether to create the missing file, the user says yes.
    prompts.yesNoReply = true;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    // At the start, so that a write in place that stops part-way has changed
    // bytes that must be put back.
    typeAtStart(editorOf(window), QStringLiteral("Changed: "));
    const QString typedText = editorOf(window)->toPlainText();

    rlimit fileSizeLimit{};
    // Kept for the end of the save, since the limit holds for the whole process and would
    // otherwise cut short the files of later rows.
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &fileSizeLimit) == 0);
    switch (fault) {
    case SaveFault::FullFileSystem:
        // Only now, with the file open and edited, is the remaining room used up, so the save is
        // the first step to miss it.
        fillFileSystem(folder + QStringLiteral("/filler"));
        break;
    case SaveFault::ReadOnlyFile:
        // The folder can still be written, and renaming a new file over this one needs no right to
        // write the old one. The row therefore holds only if the save looks at the file's own
        // permissions.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case SaveFault::FolderRemoved:
        QVERIFY(QDir(folder).removeRecursively());
        break;
    case SaveFault::FileSizeLimit: {
        // Half the file's size, 512 bytes for the 1 KB file, so the write gets part of the way and
        // then fails. Only the soft limit is lowered: a process without privileges could not raise
        // the hard limit again. The signal that goes with the limit is ignored since initTestCase,
        // so write returns an error instead.
        const rlimit smaller{rlim_t(size / 2), fileSizeLimit.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &smaller) == 0);
        break;
    }
    case SaveFault::NoSuchFolder:
        break;
    case SaveFault::ReplacedByFolder:
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        break;
    }
    {
        // The object is made inside the optional for the in-place rows only and lasts until the
        // end of the block, so the save alone runs under it. The checks that follow need the
        // test's own rights again.
        const std::optional<ActingUser> actingUser =
            inPlace ? std::make_optional<ActingUser>() : std::nullopt;
        QVERIFY(chooseFromMenu(window, saveItem));
    }
    // Before the outcome is checked, because a failed check returns from the test at once and
    // would leave the low limit to the rows after it.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &fileSizeLimit) == 0);

    QCOMPARE(prompts.errors.size(), 1);
    // One error, holding both the file's path and the system's reason; if either is missing, the
    // message found is printed.
    QVERIFY2(prompts.errors.first().contains(path) && prompts.errors.first().contains(reason),
             qPrintable(prompts.errors.first()));
    QVERIFY2(editorOf(window)->document()->isModified(), "unsaved text still counts as changed");
    QCOMPARE(editorOf(window)->toPlainText(), typedText);
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - notes.txt"));
    // In these two rows there is no folder to look into. The save must not bring it back to make
    // room for its file.
    if (fault == SaveFault::FolderRemoved || fault == SaveFault::NoSuchFolder) {
        QVERIFY2(!QFileInfo::exists(folder), "no folder or file appears");
    } else {
        if (fault == SaveFault::ReplacedByFolder)
            QVERIFY2(QFileInfo(path).isDir() && QDir(path).isEmpty(),
                     "the folder in the file's place is left as it was");
        else
            QCOMPARE(FileBytes(path), original);
        QStringList expected{QStringLiteral("notes.txt")};
        if (fault == SaveFault::FullFileSystem)
            expected << QStringLiteral("filler");
        // Sorted by name in reverse, so "notes.txt" comes before "filler", as the expected list is
        // built. Hidden files are listed too: a temporary file the failed save left behind would
        // make the list longer.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name | QDir::Reversed),
                 expected);
    }
    // The other rows end here, since their faults are not lifted again.
    if (fault != SaveFault::FullFileSystem && fault != SaveFault::FileSizeLimit)
        return;

    // Once the fault is gone the save goes through, and the file the failed
    // save left is not taken for another program's.
    if (fault == SaveFault::FullFileSystem)
        QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    {
        // The second save has to run under the same user as the first, or it would not be the same
        // save in place.
        const std::optional<ActingUser> actingUser =
            inPlace ? std::make_optional<ActingUser>() : std::nullopt;
        QVERIFY(chooseFromMenu(window, saveItem));
    }
    QCOMPARE(prompts.questions, QStringList());
    // Still the one error of the first save; the second must not add another.
    QVERIFY2(prompts.errors.size() == 1, qPrintable(prompts.errors.join(u'|')));
    QCOMPARE(FileBytes(path), "Changed: " + original);
}

void NotepadWindowTest::refusesOddFilesAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("named pipe") << QStringLiteral("fifo") << QStringLiteral("a named pipe");
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << QStringLiteral("a device");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("a folder");
    // The link itself is an ordinary thing to find in a folder; the refusal has to look at what it
    // leads to.
    QTest::newRow("link to a device")
        << QStringLiteral("link to /dev/urandom") << QStringLiteral("a device");
    QTest::newRow("over the size limit")
        << QStringLiteral("large") << QStringLiteral("this one is larger");
    QTest::newRow("over the line limit")
        << QStringLiteral("many lines") << QStringLiteral("this one has more lines");
}

void NotepadWindowTest::refusesOddFilesAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("brontavi.txt"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QStringLiteral("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == QStringLiteral("/dev/zero")) {
        // This row uses the system's own device and makes no file. The name computed above still
        // points into the temporary folder and is not used here.
        path = kind;
    } else if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QStringLiteral("link to /dev/urandom")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), path));
    } else if (kind == QStringLiteral("large")) {
        QVERIFY(PutFile(path, {}));
        // truncate sets the size without writing the bytes, so the file goes one byte over the
        // limit at hardly any cost in time or disk room.
        QVERIFY(::truncate(name.constData(), TextFile::maximumSize + 1) == 0);
    } else {
        // The remaining kind, "many lines", takes one line more than mostLinesOf finds allowed.
        QVERIFY(PutFile(path, linesOf("x", mostLinesOf("x") + 1)));
    }
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    // First the peak is set back, then read, so that the difference taken after opening counts
    // only what the opening needed.
    resetPeak();
    const qint64 before = peakMegabytes();

    // A named pipe without a writer could hold up a reader forever, and /dev/zero never ends. That
    // this call returns at all is part of the test.
    window.openStartupFile(QFile::encodeName(path));

    const qint64 grown = peakMegabytes() - before;
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(path) && prompts.errors.first().contains(reason),
             qPrintable(prompts.errors.first()));
    QCOMPARE(prompts.questions, QStringList());
    QCOMPARE(editorOf(window)->toPlainText(), QString());
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - Untitled"));
    // A reading of -1 from peakMegabytes would make the difference meaningless, so before has to
    // be positive. The bound catches a file taken into memory as a whole before it is refused.
    QVERIFY2(before > 0 && grown < 100, qPrintable(QStringLiteral("grew by %1 MB").arg(grown)));
}

void NotepadWindowTest::savesEachLineInTheFilesEncoding_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<int>("line"); // where the text is typed, 0 for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("toUtf8"); // the reply when asked to save as UTF-8
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("question");

    // Line 1 holds letters beyond ASCII, line 2 is ASCII, line 3 more of the
    // file's own characters.
    struct File {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        QByteArray plainTyped;   // "!" typed on line 2
        QByteArray arrowOnLine2; // "→" typed on line 2, if it can be stored
        QByteArray arrowOnLine1; // "→" typed on line 1, if it can be stored
    };
    // The literals are split because a hexadecimal escape takes in all the hex digits that follow:
    // "\x9Fe" would be read as the one number 9FE. The break after \x9F keeps the "e" a letter of
    // its own.
    const QByteArray utf8("Gr\xC3\xBC\xC3\x9F"
                          "e aus K\xC3\xB6ln\nplain\n5 \xE2\x82\xAC\n");
    const QByteArray utf8Typed("Gr\xC3\xBC\xC3\x9F"
                               "e aus K\xC3\xB6ln\nplain!\n5 \xE2\x82\xAC\n");
    const QByteArray utf8Arrow2("Gr\xC3\xBC\xC3\x9F"
                                "e aus K\xC3\xB6ln\nplain\xE2\x86\x92\n5 \xE2\x82\xAC\n");
    const QByteArray utf8Arrow1("Gr\xC3\xBC\xC3\x9F"
                                "e aus K\xC3\xB6ln\xE2\x86\x92\nplain\n5 \xE2\x82\xAC\n");
    const QByteArray bom("\xEF\xBB\xBF");
    const File files[] = {
        {"UTF-8", utf8, "UTF-8", utf8Typed, utf8Arrow2, utf8Arrow1},
        {"UTF-8 with one stray byte", "caf\xE9\nplain\nK\xC3\xB6ln\n", "UTF-8",
         "caf\xE9\nplain!\nK\xC3\xB6ln\n", "caf\xE9\nplain\xE2\x86\x92\nK\xC3\xB6ln\n",
         "caf\xC3\xA9\xE2\x86\x92\nplain\nK\xC3\xB6ln\n"},
        {"Latin-1",
         "Gr\xFC\xDF"
         "e aus K\xF6ln\r\nplain\r\ncaf\xE9\r\n",
         "Latin-1",
         "Gr\xFC\xDF"
         "e aus K\xF6ln\r\nplain!\r\ncaf\xE9\r\n",
         {},
         {}},
        {"Windows-1252",
         "Gr\xFC\xDF"
         "e aus K\xF6ln\r\nplain\r\n\x84Zitat\x93 \x96 5 \x80\r\n",
         "Windows-1252",
         "Gr\xFC\xDF"
         "e aus K\xF6ln\r\nplain!\r\n\x84Zitat\x93 \x96 5 \x80\r\n",
         {},
         {}},
        {"UTF-8 with byte order mark", bom + utf8, "UTF-8", bom + utf8Typed, bom + utf8Arrow2,
         bom + utf8Arrow1},
    };
    // Builds the whole question as the user reads it, so the rows check the character, its code,
    // the line number and the encoding's name at once. Only the line and the encoding vary.
    const auto refusal = [](int line, const char* encoding) {
        return QStringLiteral("The character \u201C\u2192\u201D (U+2192) on line %1 cannot be "
                              "stored in notes.txt, which is in %2.\n\nDo you want to save the "
                              "whole file as UTF-8 instead? If not, nothing is saved.")
            .arg(line)
            .arg(QLatin1StringView(encoding));
    };
    const QString arrow = QStringLiteral("\u2192");
    for (const File& file : files) {
        QTest::addRow("%s, no edit", file.name)
            << file.bytes << 0 << QString() << false << file.bytes << QString();
        QTest::addRow("%s, ASCII typed on another line", file.name)
            << file.bytes << 2 << QStringLiteral("!") << false << file.plainTyped << QString();
        // Where the encoding has no arrow, the row expects the question, which is answered no, and
        // the file's old bytes. Otherwise it expects the new bytes and no question.
        const bool holdsArrow = !file.arrowOnLine2.isEmpty();
        QTest::addRow("%s, non-Latin-1 character typed on another line", file.name)
            << file.bytes << 2 << arrow << false << (holdsArrow ? file.arrowOnLine2 : file.bytes)
            << (holdsArrow ? QString() : refusal(2, file.encoding));
        QTest::addRow("%s, non-Latin-1 character typed on a Latin-1 line", file.name)
            << file.bytes << 1 << arrow << false << (holdsArrow ? file.arrowOnLine1 : file.bytes)
            << (holdsArrow ? QString() : refusal(1, file.encoding));
    }
    // Windows-1252 does have the euro sign, as the single byte 80, so it is stored without a
    // question although it lies beyond Latin-1.
    QTest::newRow("Windows-1252, euro sign typed")
        << files[3].bytes << 2 << QStringLiteral("\u20AC") << false
        << QByteArray("Gr\xFC\xDF"
                      "e aus K\xF6ln\r\nplain\x80\r\n\x84Zitat\x93 \x96 5 \x80\r\n")
        << QString();
    QTest::newRow("Latin-1, saved whole as UTF-8 when chosen")
        << files[2].bytes << 2 << arrow << true
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e aus K\xC3\xB6ln\r\nplain\xE2\x86\x92\r\ncaf\xC3\xA9\r\n")
        << refusal(2, "Latin-1");
    QTest::newRow("Windows-1252, saved whole as UTF-8 when chosen")
        << files[3].bytes << 1 << arrow << true
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e aus K\xC3\xB6ln\xE2\x86\x92\r\nplain\r\n\xE2\x80\x9EZitat\xE2\x80\x9C "
                      "\xE2\x80\x93 5 \xE2\x82\xAC\r\n")
        << refusal(1, "Windows-1252");
}

void NotepadWindowTest::savesEachLineInTheFilesEncoding()
{
    QFETCH(QByteArray, original);
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(bool, toUtf8);
    QFETCH(QByteArray, saved);
    QFETCH(QString, question);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, original));
    ScriptedPrompts prompts;
    prompts.changeEncodingReply = toUtf8;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    // Taken before any typing, so it is purely what the file's bytes were decoded to.
    const QString shown = editorOf(window)->toPlainText();

    if (line > 0)
        typeAtEndOfLine(editorOf(window), line, typed);
    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(FileBytes(path), saved);
    // Compares the list as a whole: no question where none is expected, and otherwise exactly one
    // with this wording.
    QCOMPARE(prompts.questions, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(prompts.errors, QStringList());
    // Asked and answered no, nothing is saved and the text must go on counting as changed. In all
    // other rows the save leaves it unchanged, also where nothing was typed.
    const bool refused = !question.isEmpty() && !toUtf8;
    QCOMPARE(editorOf(window)->document()->isModified(), refused);
    // What is shown is what the bytes mean, so no line shows mojibake.
    QVERIFY2(!shown.contains(QStringLiteral("\u00C3")) && !shown.contains(QChar(0x80)) &&
                 !shown.contains(QChar(0x84)),
             qPrintable(shown));
}

void NotepadWindowTest::opensFilesUpToTheLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty if the file opens

    const QString limits = QStringLiteral(
        "Notepad opens files of up to 50 MB with up to 100 000 lines and one more line for every "
        "80 bytes, none of them longer than 1 MB; ");
    const qint64 mostLines = mostLinesOf("x");
    // The longest line allowed, without its line feed; the row that adds one "x" is the first to
    // be refused.
    const QByteArray longLine(TextFile::maximumLineLength, 'x');
    // 1023 letters and a line feed make 1024 bytes a line, so with a limit that is a multiple of
    // 1024 the file is exactly as large as allowed. The "x" added below takes it one byte over.
    // Its lines are long enough to stay clear of the line limit.
    QByteArray largest = linesOf(QByteArray(1023, 'x'), TextFile::maximumSize / 1024);
    QTest::newRow("largest file") << largest << QString();
    largest += 'x';
    QTest::newRow("one byte larger") << largest << limits + QStringLiteral("this one is larger.");
    QTest::newRow("most lines, each ending in a line feed") << linesOf("x", mostLines) << QString();
    // Without its final line feed the last line still counts as a line. A count of line feeds
    // alone would be one short here and would let the file with one line more pass.
    QTest::newRow("most lines, the last without a line feed")
        << linesOf("x", mostLines).chopped(1) << QString();
    QTest::newRow("one line more")
        << linesOf("x", mostLines + 1) << limits + QStringLiteral("this one has more lines.");
    QTest::newRow("one line more, the last without a line feed")
        << linesOf("x", mostLines + 1).chopped(1)
        << limits + QStringLiteral("this one has more lines.");
    // The long line stands between two short ones, so its length has to be measured from one line
    // feed to the next.
    QTest::newRow("longest line") << "a\n" + longLine + "\nb" << QString();
    QTest::newRow("a line one byte longer")
        << "a\n" + longLine + "x\nb" << limits + QStringLiteral("this one has a longer line.");
}

void NotepadWindowTest::opensFilesUpToTheLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, bytes));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);

    window.openStartupFile(QFile::encodeName(path));

    if (refusal.isEmpty()) {
        QCOMPARE(prompts.errors, QStringList());
        // Each line feed starts a new block, so a text of n line feeds has n + 1 blocks: "x\n"
        // shows as the line "x" and an empty one after it.
        QCOMPARE(editorOf(window)->blockCount(), bytes.count('\n') + 1);
        QCOMPARE(shownTitle(window), QStringLiteral("Notepad - notes.txt"));
    } else {
        // The whole message is compared, so a change to its wording or to the limits it names has
        // to be made here as well.
        QCOMPARE(prompts.errors, QStringList{"Cannot open " + path + ":\n" + refusal});
        QCOMPARE(editorOf(window)->toPlainText(), QString());
    }
}

void NotepadWindowTest::keepsTheBytesNotEdited_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("readOnly");

    QByteArray binary(4096, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(4096);
    for (char& byte : binary)
        byte = char(random.bounded(256));
    // A NUL is likely among 4096 random bytes, but only this line makes it certain.
    binary[100] = '\0';
    struct Kind {
        const char* name;
        QByteArray original;
        QByteArray typed; // after "x" typed at the start of line 1
        bool readOnly;
    };
    // The NUL row gives its length, as the array would otherwise end at the NUL: three letters,
    // the NUL, three letters, CR and LF make 9. E2 80 A9 is the paragraph separator, the character
    // Qt's raw document text uses for a line end, so the two could not be told apart when saving.
    // In the read-only kinds typed equals original, because the typing must have no effect.
    const Kind kinds[] = {
        {"mixed CR LF and LF", "one\r\ntwo\nthree\r\n", "xone\r\ntwo\nthree\r\n", false},
        {"lone CR", "one\rtwo\r\nthree\r", "xone\rtwo\r\nthree\r", false},
        {"no final line end", "one\r\ntwo", "xone\r\ntwo", false},
        {"byte order mark", "\xEF\xBB\xBFone\ntwo\n", "\xEF\xBB\xBFxone\ntwo\n", false},
        {"Latin-1", "caf\xE9\r\nna\xEFve", "xcaf\xE9\r\nna\xEFve", false},
        {"NUL bytes", QByteArray("one\0two\r\n", 9), QByteArray("one\0two\r\n", 9), true},
        {"binary", binary, binary, true},
        {"paragraph separator", "one\xE2\x80\xA9two\n", "one\xE2\x80\xA9two\n", true},
    };
    for (const Kind& kind : kinds) {
        QTest::addRow("%s, no edit", kind.name)
            << kind.original << false << kind.original << kind.readOnly;
        QTest::addRow("%s, typed on line 1", kind.name)
            << kind.original << true << kind.typed << kind.readOnly;
    }
}

void NotepadWindowTest::keepsTheBytesNotEdited()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, typed);
    QFETCH(QByteArray, saved);
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, original));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    // The end of the title is the user's sign that the text cannot be edited; it must be absent
    // from the files that can.
    QCOMPARE(shownTitle(window).endsWith(QStringLiteral(" (read-only)")), readOnly);

    if (typed)
        typeAtStart(editorOf(window), QStringLiteral("x"));
    // Save is chosen in the read-only rows as well. It must then leave the file alone, and without
    // an error or a dialog.
    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(FileBytes(path), saved);
    QCOMPARE(prompts.errors, QStringList());
    // Holds for either kind: an edited text has been saved, and a read-only one never took the
    // typing.
    QVERIFY(!editorOf(window)->document()->isModified());
    QCOMPARE(prompts.saveDialogs, 0);
}

void NotepadWindowTest::saveKeepsModeOwnerAndLinks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<SaveSetting>("setting");
    QTest::addColumn<bool>("openedThroughLink");
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<bool>("inPlace");

    QTest::newRow("private") << 0600 << SaveSetting::OwnFile << false << false << false;
    QTest::newRow("executable, shared with the group")
        << 0775 << SaveSetting::OwnFile << false << false << false;
    // A saved text is no program to run as its owner, whoever saves it.
    QTest::newRow("set-user-ID and set-group-ID dropped")
        << 06775 << SaveSetting::OwnFile << false << false << false;
    QTest::newRow("another user's, saved by root")
        << 0644 << SaveSetting::SavedByRoot << false << false << false;
    QTest::newRow("opened through a symbolic link")
        << 0640 << SaveSetting::OwnFile << true << false << false;
    // No new file can be made beside it, so it is written where it is.
    QTest::newRow("writable file in a read-only folder")
        << 0644 << SaveSetting::ReadOnlyFolder << false << false << true;
    QTest::newRow("read-only folder, opened through a symbolic link")
        << 0600 << SaveSetting::ReadOnlyFolder << true << false << true;
    // A new file could not be given to the owner, so the old one is written.
    QTest::newRow("another user's group-writable file")
        << 0664 << SaveSetting::GroupShared << false << false << true;
    // Every name of the file goes on naming it, with the new text.
    QTest::newRow("another hard link") << 0644 << SaveSetting::OwnFile << false << true << true;
    QTest::newRow("another hard link, opened through a symbolic link")
        << 0640 << SaveSetting::OwnFile << true << true << true;
    QTest::newRow("another hard link, set-user-ID and set-group-ID dropped")
        << 06775 << SaveSetting::OwnFile << false << true << true;
}

void NotepadWindowTest::saveKeepsModeOwnerAndLinks()
{
    QFETCH(int, mode);
    QFETCH(SaveSetting, setting);
    QFETCH(bool, openedThroughLink);
    QFETCH(bool, hardLink);
    QFETCH(bool, inPlace);
    // Giving a file to another user takes root. The remaining settings also run as an ordinary
    // user.
    if ((setting == SaveSetting::SavedByRoot || setting == SaveSetting::GroupShared) &&
        ::geteuid() != 0)
        QSKIP("only root may make a file another user's");
    QTemporaryDir dir;
    const QByteArray folderName = QFile::encodeName(dir.path());
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray fileName = QFile::encodeName(file);
    QVERIFY(PutFile(file, "old\n"));
    // Set on its own after the file is made, so that the process's umask has no say in the mode.
    QVERIFY(::chmod(fileName.constData(), mode_t(mode)) == 0);
    // The numbers need not belong to a user or a group the system knows; they only have to differ
    // from the saver's, so that a lost owner shows.
    if (setting == SaveSetting::SavedByRoot)
        QVERIFY(::chown(fileName.constData(), 4321, 4322) == 0);
    if (setting == SaveSetting::ReadOnlyFolder)
        QVERIFY(giveToActingUser(file));
    if (setting == SaveSetting::GroupShared)
        QVERIFY(::chown(fileName.constData(), 4321, otherGroup) == 0);
    struct stat before;
    // Taken after mode and owner are set and before the window opens the file; the checks at the
    // end compare with this.
    QVERIFY(::stat(fileName.constData(), &before) == 0);
    // Held open, the old file keeps its inode number from the replacements.
    const int heldOpen = ::open(fileName.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(heldOpen >= 0);
    const auto closeHeld = qScopeGuard([heldOpen] { ::close(heldOpen); });
    const QString hardLinkName = dir.filePath(QStringLiteral("hard link.txt"));
    if (hardLink)
        QVERIFY(::link(fileName.constData(), QFile::encodeName(hardLinkName).constData()) == 0);
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    // The link holds the bare name, which counts from the link's own folder. Opened through it,
    // the save must write notes.txt and keep the link.
    QVERIFY(QFile::link(QStringLiteral("notes.txt"), link));
    // The folder of a shared install or of a group, which root still owns.
    const mode_t folderMode = setting == SaveSetting::ReadOnlyFolder ? 0555
                              : setting == SaveSetting::GroupShared  ? 0777
                                                                     : 0700;
    // Comes after the file and its links are made, since a folder at 0555 would take none of them
    // from an ordinary user.
    QVERIFY(::chmod(folderName.constData(), folderMode) == 0);
    // Gives the owner back the right to remove files from the folder, which the removal of the
    // temporary folder needs.
    const auto restore = qScopeGuard([&] { ::chmod(folderName.constData(), 0700); });
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(openedThroughLink ? link : file));

    typeAtEnd(editorOf(window), QStringLiteral("new\n"));
    {
        // Both saves run inside this block, under the acting user where the setting asks for one.
        // The checks after it run with the test's own rights again.
        const std::optional<ActingUser> actingUser =
            setting == SaveSetting::ReadOnlyFolder || setting == SaveSetting::GroupShared
                ? std::make_optional<ActingUser>()
                : std::nullopt;
        QVERIFY(chooseFromMenu(window, saveItem));
        // A second save finds the file as the first left it.
        typeAtEnd(editorOf(window), QStringLiteral("more\n"));
        QVERIFY(chooseFromMenu(window, saveItem));
    }

    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(prompts.questions, QStringList());
    QCOMPARE(FileBytes(file), QByteArray("old\nnew\nmore\n"));
    struct stat after;
    QVERIFY(::stat(fileName.constData(), &after) == 0);
    // The masks differ on purpose. Before, only the permission bits are taken; after, the special
    // bits are taken too, and must be zero. A file at 06775 is expected at 0775, and a set-user-ID
    // bit that survived would make the two unequal.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 0777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(QFileInfo(link).symLinkTarget(), file);
    // A replacement is a new file; a file written in place stays the file
    // every link names.
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QByteArrayList entries{"link.txt", "notes.txt"};
    // The second name must give the new text as well, which it does only if the file itself was
    // written. Its entry goes first because the names are compared in sorted order.
    if (hardLink) {
        QCOMPARE(FileBytes(hardLinkName), FileBytes(file));
        entries.prepend("hard link.txt");
    }
    // Also shows that neither save left a temporary file behind.
    QCOMPARE(entriesOf(folderName), entries);
}

void NotepadWindowTest::asksBeforeOverwritingAnotherProgramsChange_data()
{
    QTest::addColumn<OtherChange>("change");
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray mine = "old\nmine";
    // As long as the old text and, rewritten, given back its old time, so that
    // only the bytes tell.
    const QByteArray theirs = "OLD\n";
    QTest::newRow("unchanged") << OtherChange::None << false << false << false << mine;
    QTest::newRow("unchanged since the last save")
        << OtherChange::None << true << false << false << mine;
    // With the file gone there is nothing of another program's to lose, so it is made again
    // without a question.
    QTest::newRow("removed") << OtherChange::Removed << false << false << false << mine;
    // Four changes with two answers each give eight rows. The file holds the other program's text
    // after a no and Notepad's after a yes; the question must come in both.
    for (const bool reply : {false, true}) {
        const char* answer = reply ? "overwritten" : "kept";
        const QByteArray saved = reply ? mine : theirs;
        QTest::addRow("rewritten in place, %s", answer)
            << OtherChange::Rewritten << false << reply << true << saved;
        QTest::addRow("rewritten after the last save, %s", answer)
            << OtherChange::Rewritten << true << reply << true << saved;
        QTest::addRow("replaced by a new file, %s", answer)
            << OtherChange::Replaced << false << reply << true << saved;
        QTest::addRow("made while Notepad had a new document, %s", answer)
            << OtherChange::Created << false << reply << true << saved;
    }
}

void NotepadWindowTest::asksBeforeOverwritingAnotherProgramsChange()
{
    QFETCH(OtherChange, change);
    QFETCH(bool, savedBefore);
    QFETCH(bool, reply);
    QFETCH(bool, asked);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    if (change != OtherChange::Created)
        QVERIFY(PutFile(path, "old\n"));
    ScriptedPrompts prompts;
    // Answers the question whether to create the missing file, which comes only in the Created
    // rows. Overwriting has a reply of its own.
    prompts.yesNoReply = true;
    prompts.overwriteReply = reply;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    // Drops the question about creating the file, so that only those the save asks are counted.
    prompts.questions.clear();
    // Stands in for the file's text in the rows where there was none, so that all rows end with
    // "old\nmine" in the editor.
    if (change == OtherChange::Created)
        typeAtEnd(editorOf(window), QStringLiteral("old\n"));
    if (savedBefore)
        QVERIFY(chooseFromMenu(window, saveItem));
    typeAtEnd(editorOf(window), QStringLiteral("mine"));
    const QByteArray name = QFile::encodeName(path);
    // For Created there is no file yet, the call fails and the structure stays zero. Only the
    // Rewritten case uses it.
    struct stat before {};
    QVERIFY(::stat(name.constData(), &before) == 0 || change == OtherChange::Created);

    switch (change) {
    case OtherChange::None:
        break;
    case OtherChange::Rewritten: {
        QVERIFY(PutFile(path, "OLD\n"));
        // The first entry is the time of access, left as it is; the second puts back the time of
        // modification from before the rewrite.
        const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        break;
    }
    case OtherChange::Created:
        QVERIFY(PutFile(path, "OLD\n"));
        break;
    case OtherChange::Replaced:
        QVERIFY(PutFile(path + QStringLiteral(".new"), "OLD\n"));
        // The new file takes over the name in one step, so the path is never missing but leads to
        // a different file than the one opened.
        QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                         QFile::encodeName(path).constData()) == 0);
        break;
    case OtherChange::Removed:
        QVERIFY(QFile::remove(path));
        break;
    }
    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(prompts.questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(prompts.questions.first().contains(QStringLiteral("changed by another program")) &&
                     prompts.questions.first().contains(path),
                 qPrintable(prompts.questions.first()));
    QCOMPARE(FileBytes(path), saved);
    QCOMPARE(prompts.errors, QStringList());
    // Only a no leaves the other program's bytes in place, and then the text must still count as
    // changed, so that it is not dropped later without a question.
    QVERIFY2(editorOf(window)->document()->isModified() == (saved != "old\nmine"),
             "a save not made leaves the text changed");
}

void NotepadWindowTest::overwriteQuestionDefaultsToNo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "old\n"));
    // Real dialogs, because the default button belongs to the message box itself; scripted prompts
    // would answer without showing one.
    DialogPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    typeAtEnd(editorOf(window), QStringLiteral("mine"));
    // Done before the save and after the file was opened, so that the save has something to ask
    // about.
    QVERIFY(PutFile(path, "OLD\n"));
    QString question;
    QString defaultButton;
    // Enter answers the box as it comes up, as a user who hurries past it.
    QTimer answer;
    // Save does not return while its box is open, but the box runs an event loop in which this
    // timer fires. Until a message box is the active modal window it does nothing. Then it stops
    // itself first, so the answer is given once, notes the text and the default button, and
    // presses Return.
    connect(&answer, &QTimer::timeout, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        question = box->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Has to run before Save is chosen, since nothing after that line happens until the box is
    // answered.
    answer.start(20);

    QVERIFY(chooseFromMenu(window, saveItem));

    QVERIFY2(question.contains(QStringLiteral("changed by another program")), qPrintable(question));
    QCOMPARE(defaultButton, QStringLiteral("&No"));
    // Return pressed the default button, so the file still holding the other program's text shows
    // that No was not only marked but acted on.
    QCOMPARE(FileBytes(path), QByteArray("OLD\n"));
    QVERIFY(editorOf(window)->document()->isModified());
}

void NotepadWindowTest::asksAboutAChangeRightBeforeTheWrite_data()
{
    QTest::addColumn<bool>("changedWhileAsked"); // about the encoding, else before the save
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray theirs("other\n");
    QTest::newRow("changed before the save, kept") << false << false << theirs;
    // The encoding question is answered yes in all rows, so an overwritten file is in UTF-8: the
    // old E9 becomes C3 A9, followed by the arrow's E2 86 92.
    QTest::newRow("changed before the save, overwritten")
        << false << true << QByteArray("caf\xC3\xA9\xE2\x86\x92\n");
    QTest::newRow("changed while asked about the encoding, kept") << true << false << theirs;
    QTest::newRow("changed while asked about the encoding, overwritten")
        << true << true << QByteArray("caf\xC3\xA9\xE2\x86\x92\n");
}

// The encoding question comes first; whether another program changed the
// file is asked once, right before it is written.
void NotepadWindowTest::asksAboutAChangeRightBeforeTheWrite()
{
    QFETCH(bool, changedWhileAsked);
    QFETCH(bool, overwrite);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "caf\xE9\n"));
    ScriptedPrompts prompts;
    prompts.changeEncodingReply = true;
    prompts.overwriteReply = overwrite;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    typeAtEndOfLine(editorOf(window), 1, QStringLiteral("\u2192"));
    // One change at one of two moments: at once, before the save begins, or handed to the prompts
    // for the time the encoding question is open. A check made only at the start of the save would
    // miss the second.
    const auto change = [&] { QVERIFY(PutFile(path, "other\n")); };
    if (changedWhileAsked)
        prompts.whileAskingToChangeEncoding = change;
    else
        change();

    QVERIFY(chooseFromMenu(window, saveItem));

    // Exactly two, in this order, whichever moment the change came at. Asking about the change
    // first and again before the write would give three.
    QCOMPARE(prompts.questions.size(), 2);
    QVERIFY2(prompts.questions[0].contains(QStringLiteral("cannot be stored in notes.txt")),
             qPrintable(prompts.questions[0]));
    QVERIFY2(prompts.questions[1].contains(QStringLiteral("changed by another program")),
             qPrintable(prompts.questions[1]));
    QCOMPARE(FileBytes(path), saved);
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(editorOf(window)->document()->isModified(), !overwrite);
}

void NotepadWindowTest::fileReplacedInAFolderNotSyncedIsSaved()
{
    // The fault comes from a preloaded library. Without it the save would simply succeed, and the
    // test would fail for want of an error.
    if (!qgetenv("LD_PRELOAD").contains("save_faults"))
        QSKIP("the fault needs save_faults preloaded, as ctest does");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "old\n"));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    typeAtEnd(editorOf(window), QStringLiteral("new\n"));

    // The fault is meant for one save only, so it is set just before and cleared right after. The
    // guard clears it too, for the case that the check in between fails and returns.
    qputenv("NOTEPAD_FAULT", "folder-not-synced");
    const auto unset = qScopeGuard([] { qunsetenv("NOTEPAD_FAULT"); });
    QVERIFY(chooseFromMenu(window, saveItem));
    qunsetenv("NOTEPAD_FAULT");

    QCOMPARE(FileBytes(path), QByteArray("old\nnew\n"));
    QCOMPARE(prompts.errors.size(), 1);
    // The message has to say first that the file is saved and then what went wrong: the new bytes
    // are in place although the system reported an error. The text therefore counts as unchanged
    // in the check below.
    QVERIFY2(prompts.errors.first().startsWith(path + QStringLiteral(" is saved.")) &&
                 prompts.errors.first().contains(QStringLiteral("Input/output error")),
             qPrintable(prompts.errors.first()));
    QVERIFY2(!editorOf(window)->document()->isModified(), "the replaced file holds the text");
    // The next save knows the file as its own.
    typeAtEnd(editorOf(window), QStringLiteral("more\n"));
    QVERIFY(chooseFromMenu(window, saveItem));
    QCOMPARE(prompts.questions, QStringList());
    QCOMPARE(FileBytes(path), QByteArray("old\nnew\nmore\n"));
}

// A replacement that could not take every attribute of the file would lose
// it: the file is written in place and keeps it.
void NotepadWindowTest::attributeNoReplacementCanTakeIsKeptInPlace()
{
    if (!qgetenv("LD_PRELOAD").contains("save_faults"))
        QSKIP("the fault needs save_faults preloaded, as ctest does");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(PutFile(path, "old\n"));
    const QByteArray origin = "https://www.example.com/notes.txt";
    // Some file systems take no attributes of this kind. There is nothing to keep then, so the
    // test is skipped and does not fail.
    if (::setxattr(name.constData(), "user.xdg.origin.url", origin.constData(),
                   size_t(origin.size()), 0) != 0)
        QSKIP("this file system keeps no user attributes");
    struct stat before;
    QVERIFY(::stat(name.constData(), &before) == 0);
    // Held open, the old file keeps its inode number from a replacement.
    const int heldOpen = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(heldOpen >= 0);
    const auto closeHeld = qScopeGuard([heldOpen] { ::close(heldOpen); });
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(name);
    typeAtEnd(editorOf(window), QStringLiteral("new\n"));

    // The variable is read by the preloaded library, and covers this one save as in the test
    // before.
    qputenv("NOTEPAD_FAULT", "attributes-refused");
    const auto unset = qScopeGuard([] { qunsetenv("NOTEPAD_FAULT"); });
    QVERIFY(chooseFromMenu(window, saveItem));
    qunsetenv("NOTEPAD_FAULT");

    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(FileBytes(path), QByteArray("old\nnew\n"));
    struct stat after;
    QVERIFY(::stat(name.constData(), &after) == 0);
    // The same inode number means that the file was written where it is and not replaced.
    QCOMPARE(after.st_ino, before.st_ino);
    QByteArray kept(256, '\0');
    const ssize_t size =
        ::getxattr(name.constData(), "user.xdg.origin.url", kept.data(), size_t(kept.size()));
    // getxattr gives the value's length or -1. The -1 is turned into 0, so a lost attribute
    // compares as an empty text and fails the check plainly.
    QCOMPARE(kept.first(std::max<ssize_t>(size, 0)), origin);
    QCOMPARE(entriesOf(QFile::encodeName(dir.path())), QByteArrayList{"notes.txt"});
}

void NotepadWindowTest::opensAndSavesTheFileItsBytesName_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shownName");

    QTest::newRow("UTF-8") << QByteArray("T\xC3\xA9l\xC3\xA9"
                                         "chargements")
                           << QByteArray("caf\xC3\xA9.txt") << QStringLiteral("café.txt");
    // A lone E9 is not valid UTF-8, so the title shows U+FFFD in its place. The file must be found
    // and saved by its bytes all the same; a name made from the shown text would lead elsewhere.
    QTest::newRow("Latin-1") << QByteArray("T\xE9l\xE9"
                                           "chargements")
                             << QByteArray("caf\xE9.txt") << QStringLiteral("caf\uFFFD.txt");
    // Here the folder's name and the file's both hold bytes that are invalid as UTF-8, and the
    // file's begins with one. Again only the shown name may carry the replacement character.
    QTest::newRow("CP437") << QByteArray("Gr\x81\xE1"
                                         "e")
                           << QByteArray("\x9A"
                                         "bersicht.txt")
                           << QStringLiteral("\uFFFDbersicht.txt");
}

void NotepadWindowTest::opensAndSavesTheFileItsBytesName()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QString, shownName);
    QTemporaryDir dir;
    // Put together from bytes throughout; a detour through QString would lose the ones that cannot
    // be decoded.
    const QByteArray folderPath = QFile::encodeName(dir.path()) + "/" + folder;
    const QByteArray path = folderPath + "/" + name;
    QVERIFY(::mkdir(folderPath.constData(), 0755) == 0);
    // Qt would look for these names in its own decoding of them, and miss them.
    const auto remove = qScopeGuard([&] {
        ::unlink(path.constData());
        ::rmdir(folderPath.constData());
    });
    QVERIFY(putBytesAt(path, "old\r\n"));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);

    // Takes the path as bytes, so the name reaches the window as it is on disk.
    window.openStartupFile(path);

    QCOMPARE(prompts.questions, QStringList());
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("old\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - ") + shownName);
    typeAtEnd(editorOf(window), QStringLiteral("new"));
    QVERIFY(chooseFromMenu(window, saveItem));
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(bytesAt(path), QByteArray("old\r\nnew"));
    // One entry in the folder and one folder beside it: a save under a name decoded and encoded
    // again would have made a second file or folder.
    QCOMPARE(entriesOf(folderPath), QByteArrayList{name});
    QCOMPARE(entriesOf(QFile::encodeName(dir.path())), QByteArrayList{folder});
}

void NotepadWindowTest::saveAsHasItsShortcut()
{
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    // Qt runs shortcuts only in the active window, so a key sent too early would be lost.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(editorOf(window), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    // No path is scripted, so nothing need be written; that the dialog was asked for once is
    // enough.
    QCOMPARE(prompts.saveDialogs, 1);
}

void NotepadWindowTest::lineJoinedByBackspaceKeepsItsGlyphs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "first\nsecond\n"));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    QPlainTextEdit* editor = editorOf(window);
    // Block 1 is the second line, and a cursor made from a block stands at its start. Backspace
    // there removes the line end before it and joins the two lines.
    editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(1)));

    QTest::keyClick(editor, Qt::Key_Backspace);

    QCOMPARE(editor->document()->firstBlock().text(), QStringLiteral("firstsecond"));
    // Else the joined line is shaped anew at every blink of the cursor.
    QVERIFY(editor->textCursor().block().layout()->cacheEnabled());
}

// The texts of a window: its menus and items, and the Replace box's title,
// labels and buttons.
QStringList textsOf(NotepadWindow& window)
{
    // The order follows the menus and the children of the box, not the language, so the same index
    // means the same text in two windows. speaksTheUsersLanguage relies on this to compare and
    // translate item texts.
    QStringList texts;
    for (QAction* menu : window.menuBar()->actions()) {
        texts << menu->text();
        for (QAction* action : menu->menu()->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
    }
    // Opens the Replace box by way of its shortcut Ctrl+H, because the item's text differs from
    // language to language.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_H))
            action->trigger();
    }
    if (auto* box = window.findChild<QDialog*>()) {
        texts << box->windowTitle();
        for (const QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
            texts << button->text();
        // Closed again, so that it does not stand in front of what the caller does next.
        box->close();
    }
    return texts;
}

// Notepad's catalogue and Qt's, in the user's language, or neither: one
// language throughout, in the menus, the Replace box, the questions and
// their buttons, the file dialogs' titles and filters.
void NotepadWindowTest::speaksTheUsersLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("menus");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("saveAsTitle");
    QTest::addColumn<QString>("filters");

    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true
                            << QStringLiteral("&Datei &Bearbeiten &Suchen &Ansicht")
                            << QStringLiteral("Möchten Sie die Änderungen an Unbenannt speichern?")
                            << QStringLiteral("Speichern unter")
                            << QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)");
    QTest::newRow("French, in Canada")
        << QLocale(QLocale::French, QLocale::Canada) << true
        << QStringLiteral("&Fichier &Édition &Rechercher &Affichage")
        << QStringLiteral("Voulez-vous enregistrer les modifications de Sans titre ?")
        << QStringLiteral("Enregistrer sous")
        << QStringLiteral("Fichiers texte (*.txt);;Tous les fichiers (*)");
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << true
                             << QStringLiteral("&Archivo &Edición &Buscar &Ver")
                             << QStringLiteral("¿Desea guardar los cambios en Sin título?")
                             << QStringLiteral("Guardar como")
                             << QStringLiteral("Archivos de texto (*.txt);;Todos los archivos (*)");
    // Qt speaks Italian, Notepad does not: English throughout.
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy) << false
                             << QStringLiteral("&File &Edit &Search &View")
                             << QStringLiteral("Do you want to save the changes to Untitled?")
                             << QStringLiteral("Save As")
                             << QStringLiteral("Text files (*.txt);;All files (*)");
}

void NotepadWindowTest::speaksTheUsersLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QFETCH(QString, menus);
    QFETCH(QString, question);
    QFETCH(QString, saveAsTitle);
    QFETCH(QString, filters);
    const QString folder = qEnvironmentVariable("NOTEPAD_TRANSLATIONS");
    if (folder.isEmpty())
        QSKIP("NOTEPAD_TRANSLATIONS names the built catalogues, as ctest sets it");
    DialogPrompts prompts;
    QStringList english;
    {
        // The English texts are taken from a window of their own, before any translator is
        // installed. They are what the translated texts are held against.
        NotepadWindow window(prompts);
        english = textsOf(window);
    }
    QTranslator notepad;
    QTranslator qt;
    // For Italian the result must be false, and then neither translator is installed. Otherwise
    // Qt's own dialogs would speak Italian inside an English Notepad.
    QCOMPARE(loadTranslations(notepad, qt, locale, folder), translated);
    if (translated) {
        QCoreApplication::installTranslator(&notepad);
        QCoreApplication::installTranslator(&qt);
    }
    // Declared after the translators, so it takes them out before they are destroyed. Removing one
    // that was never installed does no harm.
    const auto remove = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&notepad);
        QCoreApplication::removeTranslator(&qt);
    });
    // Built only after the translators are installed, so that its texts are looked up in them from
    // the start.
    NotepadWindow window(prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QStringList titles;
    for (QAction* menu : window.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles.join(u' '), menus);
    const QStringList texts = textsOf(window);
    QCOMPARE(texts.size(), english.size());
    // In a translated language each text must differ from the English one, and in Italian each
    // must be the same. A translation spelled just like the English would therefore fail here and
    // has to be looked at.
    for (qsizetype i = 0; i < texts.size(); ++i)
        QVERIFY2((texts[i] != english[i]) == translated, qPrintable(texts[i]));

    // What the question and the file dialog show, each closed as it comes up.
    QString shownQuestion;
    QStringList buttons;
    QString dialogTitle;
    QString dialogFilters;
    QTimer answer;
    // One timer serves both dialogs, which come up one after the other and each hold up the call
    // that opened them. It notes what is shown and closes it: Cancel keeps the unsaved text, so
    // the window is still there for Save As, and reject ends that without a file.
    connect(&answer, &QTimer::timeout, &window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            shownQuestion = message->text();
            for (const QAbstractButton* button : message->buttons())
                buttons << button->text();
            message->button(QMessageBox::Cancel)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogTitle = dialog->windowTitle();
            dialogFilters = dialog->nameFilters().join(QStringLiteral(";;"));
            dialog->reject();
        }
    });
    answer.start(20);
    // Unsaved text is what makes New ask its question.
    typeAtEnd(editorOf(window), QStringLiteral("text"));
    // Finds the item by the place its English text has in the list, as the menus now hold the
    // translated one.
    QVERIFY(chooseFromMenu(window, texts[english.indexOf(newItem)]));
    QVERIFY(chooseFromMenu(window, texts[english.indexOf(QStringLiteral("Save &As..."))]));
    answer.stop();

    QCOMPARE(shownQuestion, question);
    QCOMPARE(buttons.size(), 3);
    // Listed with and without the mnemonic mark, so that either form counts as English.
    const QStringList englishButtons{"&Save", "Save", "&Discard", "Discard", "&Cancel", "Cancel"};
    for (const QString& button : buttons)
        QVERIFY2(englishButtons.contains(button) != translated, qPrintable(button));
    QCOMPARE(dialogTitle, saveAsTitle);
    QCOMPARE(dialogFilters, filters);
}

// How a command is given. The rows are run both ways, since a shortcut can fail while the item
// works, and the other way round.
enum class Way { Shortcut, Menu };
Q_DECLARE_METATYPE(Way)

// Each Edit command, by its shortcut and from the menu: the text, the
// clipboard and the modified flag after it. The text starts as "one two",
// opened from a file, with the given selection; "typed" is typed first.
void NotepadWindowTest::editCommandsByShortcutAndMenu_data()
{
    // Selection start and end are positions in the text after the typing and undoing; enabled is
    // the state the menu item must have before the command is given.
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("undoneSteps");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("modified");

    const QString held = QStringLiteral("held");
    struct Row {
        const char* name;
        const char* item;
        QKeySequence shortcut;
        const char* typed;
        int undoneSteps;
        int selectionStart, selectionEnd;
        bool enabled;
        const char* text;
        const char* selected;
        const char* clipboard;
        bool modified;
    };
    // In "undo" the "!" makes "one two!", and taking it back gives the opened text, unchanged.
    // "redo" has the test undo once first, so that there is something to redo. "cut" takes
    // positions 0 to 4, "one " with its blank, and leaves "two". The rows without a selection, or
    // with nothing to undo or redo, expect a disabled item and a text and clipboard left alone.
    const Row rows[] = {
        {"undo", "&Undo", QKeySequence::Undo, "!", 0, 7, 7, true, "one two", "", "held", false},
        {"undo, nothing to undo", "&Undo", QKeySequence::Undo, "", 0, 0, 0, false, "one two", "",
         "held", false},
        {"redo", "&Redo", QKeySequence::Redo, "!", 1, 7, 7, true, "one two!", "", "held", true},
        {"redo, nothing to redo", "&Redo", QKeySequence::Redo, "!", 0, 7, 7, false, "one two!", "",
         "held", true},
        {"cut", "Cu&t", QKeySequence::Cut, "", 0, 0, 4, true, "two", "", "one ", true},
        {"cut, no selection", "Cu&t", QKeySequence::Cut, "", 0, 2, 2, false, "one two", "", "held",
         false},
        {"copy", "&Copy", QKeySequence::Copy, "", 0, 4, 7, true, "one two", "two", "two", false},
        {"copy, no selection", "&Copy", QKeySequence::Copy, "", 0, 2, 2, false, "one two", "",
         "held", false},
        {"paste over the selection", "&Paste", QKeySequence::Paste, "", 0, 4, 7, true, "one held",
         "", "held", true},
        {"delete", "De&lete", QKeySequence::Delete, "", 0, 3, 7, true, "one", "", "held", true},
        {"select all", "Select &All", QKeySequence::SelectAll, "", 0, 2, 2, true, "one two",
         "one two", "held", false},
    };
    // Eleven commands, two ways each, make twenty-two rows.
    for (const Row& row : rows) {
        for (const Way way : {Way::Shortcut, Way::Menu}) {
            QTest::addRow("%s, by %s", row.name, way == Way::Menu ? "menu" : "shortcut")
                << way << QString::fromLatin1(row.item) << row.shortcut
                << QString::fromLatin1(row.typed) << row.undoneSteps << row.selectionStart
                << row.selectionEnd << row.enabled << QString::fromLatin1(row.text)
                << QString::fromLatin1(row.selected) << QString::fromLatin1(row.clipboard)
                << row.modified;
        }
    }
}

void NotepadWindowTest::editCommandsByShortcutAndMenu()
{
    QFETCH(Way, way);
    QFETCH(QString, item);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, typed);
    QFETCH(int, undoneSteps);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, "one two"));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* editor = editorOf(window);
    // The clipboard is shared by all rows, so it starts from a known text each time; "held"
    // afterwards means that the command did not touch it.
    QGuiApplication::clipboard()->setText(QStringLiteral("held"));
    typeAtEnd(editor, typed);
    // Undoes in the editor directly, not through the menu, so the command under test is not needed
    // to set up its own row.
    for (int step = 0; step < undoneSteps; ++step)
        editor->undo();
    // After typing and undoing, as both move the cursor.
    select(editor, selectionStart, selectionEnd);

    QAction* action = menuItem(window, item);
    QVERIFY2(action, qPrintable(item));
    // Checked before the command runs. A disabled action ignores trigger and shortcut alike, so
    // the rest of the row then checks that nothing changed.
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->shortcut(), shortcut);
    if (way == Way::Menu)
        action->trigger();
    else
        QTest::keySequence(editor, shortcut);

    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(editor->textCursor().selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(editor->document()->isModified(), modified);
}

// Time/Date (F5) writes the short time and the short date of the user's
// regional settings, in place of the selection.
void NotepadWindowTest::insertsTimeAndDateInTheUsersFormat_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");

    // The formats are written out, not taken from QLocale, so the rows state what the user is to
    // see: five past two in the afternoon is "14:05" in the German row and "2:05 PM" in the
    // American one.
    for (const Way way : {Way::Shortcut, Way::Menu}) {
        const char* by = way == Way::Menu ? "menu" : "shortcut";
        QTest::addRow("German, by %s", by) << way << QLocale(QLocale::German, QLocale::Germany)
                                           << QStringLiteral("HH:mm dd.MM.yy");
        QTest::addRow("English in the United States, by %s", by)
            << way << QLocale(QLocale::English, QLocale::UnitedStates)
            << QStringLiteral("h:mm AP M/d/yy");
    }
}

void NotepadWindowTest::insertsTimeAndDateInTheUsersFormat()
{
    QFETCH(Way, way);
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    // Set before the window is built, so that it applies whenever the window reads the locale. The
    // guard puts the system's back, since the default holds for the whole process.
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* editor = editorOf(window);
    typeAtEnd(editor, QStringLiteral("at _ now"));
    // Position 3 is the "_" in "at _ now", so the text between "at " and " now" is replaced and
    // the rest shows that nothing else was.
    select(editor, 3, 4);

    const QDateTime before = QDateTime::currentDateTime();
    if (way == Way::Menu)
        QVERIFY(chooseFromMenu(window, QStringLiteral("Time/&Date")));
    else
        QTest::keyClick(editor, Qt::Key_F5);
    const QDateTime after = QDateTime::currentDateTime();

    // A minute may turn in between.
    const QString shown = editor->toPlainText();
    // The text expected for a given moment, formatted in the row's locale.
    const auto at = [&](const QDateTime& moment) {
        return QStringLiteral("at ") + locale.toString(moment, format) + QStringLiteral(" now");
    };
    QVERIFY2(shown == at(before) || shown == at(after), qPrintable(shown));
}

// How findsAndReplaces starts the search once the box is filled: F3 and ShiftF3 press the key in
// the editor, the others click the button in the box.
enum class Search { FindNext, FindPrevious, F3, ShiftF3, Replace, ReplaceAll };
Q_DECLARE_METATYPE(Search)

// Find and replace through the Find box and the keys, with and without
// case: what is selected, the text, and whether undo takes Replace All back
// in one step.
void NotepadWindowTest::findsAndReplaces_data()
{
    // For a find, foundStart is where the match begins, in the text as it is afterwards. For
    // Replace All only its sign matters: 0 stands for something replaced, -1 for the message that
    // nothing was found.
    QTest::addColumn<Search>("search");
    QTest::addColumn<QString>("sought");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<int>("foundStart"); // -1: nothing found
    QTest::addColumn<QString>("text");

    // 0         1          2
    // 0123456789 0123456789 01234
    // Storm here\nstorm there\nSTORM
    const QString original = QStringLiteral("Storm here\nstorm there\nSTORM");
    // The search starts at the cursor, at 1, so the "Storm" at 0 is already passed and the next
    // one is at 11.
    QTest::newRow("next, case off") << Search::FindNext << "storm"
                                    << "" << false << 1 << 1 << 11 << original;
    QTest::newRow("next, case on") << Search::FindNext << "STORM"
                                   << "" << true << 0 << 0 << 23 << original;
    // With 11 to 16 selected, the search goes on after the selection and reaches 23, not the same
    // word again.
    QTest::newRow("next after a found one") << Search::FindNext << "storm"
                                            << "" << false << 11 << 16 << 23 << original;
    // With case on, "storm" stands only at 11. From 24 nothing follows, so the search starts over
    // at the beginning of the text and finds it there.
    QTest::newRow("F3, wrapping past the end") << Search::F3 << "storm"
                                               << "" << true << 24 << 24 << 11 << original;
    QTest::newRow("F3, case off, wrapping past the end")
        << Search::F3 << "storm"
        << "" << false << 23 << 28 << 0 << original;
    QTest::newRow("previous, case off") << Search::FindPrevious << "storm"
                                        << "" << false << 23 << 28 << 11 << original;
    QTest::newRow("previous, case on") << Search::FindPrevious << "Storm"
                                       << "" << true << 23 << 28 << 0 << original;
    QTest::newRow("Shift+F3, wrapping past the start") << Search::ShiftF3 << "storm"
                                                       << "" << false << 0 << 5 << 23 << original;
    QTest::newRow("Shift+F3, case on, wrapping past the start")
        << Search::ShiftF3 << "storm"
        << "" << true << 2 << 2 << 11 << original;
    QTest::newRow("not found, case on") << Search::FindNext << "STORM here"
                                        << "" << true << 3 << 3 << -1 << original;
    QTest::newRow("not found") << Search::ShiftF3 << "hail"
                               << "" << false << 3 << 3 << -1 << original;
    // "Storm" matches with case off and becomes "rain", one letter shorter. The next word
    // therefore begins at 10 and no longer at 11.
    QTest::newRow("replace the found one, then find the next")
        << Search::Replace << "storm"
        << "rain" << false << 0 << 5 << 10 << QStringLiteral("rain here\nstorm there\nSTORM");
    // Nothing is selected that could be replaced, so the first click only finds, and the text
    // stays as it was.
    QTest::newRow("replace where nothing is selected finds first")
        << Search::Replace << "storm"
        << "rain" << true << 0 << 0 << 11 << original;
    QTest::newRow("replace all, case off")
        << Search::ReplaceAll << "storm"
        << "rain" << false << 0 << 0 << 0 << QStringLiteral("rain here\nrain there\nrain");
    QTest::newRow("replace all, case on")
        << Search::ReplaceAll << "storm"
        << "rain" << true << 0 << 0 << 0 << QStringLiteral("Storm here\nrain there\nSTORM");
    // The first two lines have two matches each, and each replacement moves what follows by one.
    // The capitals put in must not be taken for new matches, and with case on the "R" of "STORM"
    // is none either.
    QTest::newRow("replace all, several in a line and a longer replacement")
        << Search::ReplaceAll << "r"
        << "RR" << true << 0 << 0 << 0 << QStringLiteral("StoRRm heRRe\nstoRRm theRRe\nSTORM");
    QTest::newRow("replace all, not found") << Search::ReplaceAll << "hail"
                                            << "rain" << false << 0 << 0 << -1 << original;
}

void NotepadWindowTest::findsAndReplaces()
{
    QFETCH(Search, search);
    QFETCH(QString, sought);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, foundStart);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    const QString original = QStringLiteral("Storm here\nstorm there\nSTORM");
    QVERIFY(PutFile(path, original.toUtf8()));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* editor = editorOf(window);
    const bool replacing = search == Search::Replace || search == Search::ReplaceAll;
    QVERIFY(chooseFromMenu(window,
                           replacing ? QStringLiteral("&Replace...") : QStringLiteral("&Find...")));
    // The item returns while the box stays open, so the test can fill it in and go on using the
    // editor.
    QDialog* box = window.findChild<QDialog*>();
    QVERIFY(box && box->isVisible());
    box->findChild<QLineEdit*>(QStringLiteral("sought"))->setText(sought);
    box->findChild<QLineEdit*>(QStringLiteral("replacement"))->setText(replacement);
    box->findChild<QCheckBox*>(QStringLiteral("matchCase"))->setChecked(matchCase);
    // Comes last, so that neither opening the box nor filling it in can shift the place the search
    // starts from.
    select(editor, selectionStart, selectionEnd);
    const auto click = [box](const char* name) {
        auto* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
        // Return only leaves the lambda if this fails, not the test; Qt Test records the failure
        // all the same.
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    };

    switch (search) {
    case Search::FindNext:
        click("findNext");
        break;
    case Search::FindPrevious:
        click("findPrevious");
        break;
    case Search::F3:
        QTest::keyClick(editor, Qt::Key_F3);
        break;
    case Search::ShiftF3:
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        break;
    case Search::Replace:
        click("replace");
        break;
    case Search::ReplaceAll:
        click("replaceAll");
        break;
    }

    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(editor->document()->isModified(), text != original);
    if (foundStart < 0) {
        QCOMPARE(prompts.informations.size(), 1);
        QVERIFY2(prompts.informations.first().contains(u'\u201C' + sought + u'\u201D'),
                 qPrintable(prompts.informations.first()));
        // A search without a match says so in a message naming the sought text, and leaves the
        // selection where it was.
        QCOMPARE(editor->textCursor().selectionStart(), selectionStart);
        QCOMPARE(editor->textCursor().selectionEnd(), selectionEnd);
    } else if (search == Search::ReplaceAll) {
        QCOMPARE(prompts.informations, QStringList());
        // A single undo has to bring back the text and its unchanged state, however many places
        // were replaced.
        QTest::keySequence(editor, QKeySequence::Undo);
        QCOMPARE(editor->toPlainText(), original);
        QVERIFY2(!editor->document()->isModified(), "one undo takes Replace All back");
    } else {
        QCOMPARE(prompts.informations, QStringList());
        QCOMPARE(editor->textCursor().selectionStart(), foundStart);
        // Compared without case, because a search for "storm" with case off may rightly have
        // selected "STORM".
        QCOMPARE(editor->textCursor().selectedText().compare(sought, Qt::CaseInsensitive), 0);
    }
}

// Replace All keeps every byte of the lines it leaves alone, and each
// changed line keeps its ending and encoding.
void NotepadWindowTest::replaceAllKeepsTheBytesOfOtherLines_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("saved");

    // Three kinds of line in one file: changed ones with CR LF, one left alone with a bare line
    // feed and the byte A0, and a last one without a line end. Only "storm" may change.
    QTest::newRow("Latin-1, mixed line ends")
        << QByteArray("caf\xE9 storm\r\nquiet\xA0line\n\xE9t\xE9 storm\r\nlast")
        << QByteArray("caf\xE9 rain\r\nquiet\xA0line\n\xE9t\xE9 rain\r\nlast");
    // The bytes 93 and 94 are quotation marks in Windows-1252 and invalid in UTF-8. Their line has
    // no match, so it must come back byte for byte, while the lines around it are written as
    // UTF-8.
    QTest::newRow("UTF-8 with a Windows-1252 line left alone")
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xC3\xA9 storm\n\x93quoted\x94\r\nstorm\n")
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xC3\xA9 rain\n\x93quoted\x94\r\nrain\n");
    QTest::newRow("a carriage return inside a line left alone")
        << QByteArray("one\rtwo\r\nstorm\r\n") << QByteArray("one\rtwo\r\nrain\r\n");
}

void NotepadWindowTest::replaceAllKeepsTheBytesOfOtherLines()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(PutFile(path, original));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    QVERIFY(chooseFromMenu(window, QStringLiteral("&Replace...")));
    auto* box = window.findChild<QDialog*>();
    // All the matches are in small letters, so the rows do not depend on how the case box stands.
    box->findChild<QLineEdit*>(QStringLiteral("sought"))->setText(QStringLiteral("storm"));
    box->findChild<QLineEdit*>(QStringLiteral("replacement"))->setText(QStringLiteral("rain"));
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("replaceAll")), Qt::LeftButton);

    QVERIFY(chooseFromMenu(window, saveItem));

    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(FileBytes(path), saved);
}

// The document as pages of a PDF file, under the document's name.
void NotepadWindowTest::printsToAPdfFile_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("pdfName"); // empty: the user cancels
    QTest::addColumn<int>("pages");       // -1: an error

    QTest::newRow("a few lines, one page") << 3 << QStringLiteral("notes.pdf") << 1;
    // The number of pages follows from the font and the paper: 200 lines take more than two pages
    // and at most three.
    QTest::newRow("more lines than a page holds") << 200 << QStringLiteral("notes.pdf") << 3;
    QTest::newRow("cancelled") << 3 << QString() << 0;
    QTest::newRow("into a folder that does not exist")
        << 3 << QStringLiteral("no such folder/notes.pdf") << -1;
}

void NotepadWindowTest::printsToAPdfFile()
{
    QFETCH(int, lines);
    QFETCH(QString, pdfName);
    QFETCH(int, pages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QByteArray text;
    for (int line = 1; line <= lines; ++line)
        text += "line " + QByteArray::number(line) + "\n";
    QVERIFY(PutFile(path, text));
    ScriptedPrompts prompts;
    // Left empty, the path stands for a user who cancels: no file and no error.
    if (!pdfName.isEmpty())
        prompts.pdfToPrint = dir.filePath(pdfName);
    NotepadWindow window(prompts);
    window.openStartupFile(QFile::encodeName(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(editorOf(window), Qt::Key_P, Qt::ControlModifier);

    // The name is handed over with the print question, so it is there also when the user cancels.
    QCOMPARE(prompts.printedName, QStringLiteral("notes.txt"));
    QCOMPARE(prompts.errors.size(), pages < 0 ? 1 : 0);
    if (pages < 0)
        QVERIFY2(prompts.errors.first().contains(QStringLiteral("notes.txt")),
                 qPrintable(prompts.errors.first()));
    // Counts files directly in the folder: one after printing, none after cancelling or an error.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(),
             pages > 0 ? 1 : 0);
    if (pages > 0) {
        const QByteArray pdf = FileBytes(prompts.pdfToPrint);
        QVERIFY(pdf.startsWith("%PDF-"));
        // The line feed belongs to the text looked for. Without it, the "/Type /Pages" entry of
        // the page tree would be counted as a page too.
        QCOMPARE(pdf.count("/Type /Page\n"), pages);
    }
    QVERIFY2(!editorOf(window)->document()->isModified(), "printing changes nothing");
}

// Line and column of the cursor, also after Go To (Ctrl+G), the zoom, how
// the file's lines end and its encoding; the status bar shows and hides from
// the View menu.
void NotepadWindowTest::statusBarTellsWhereAndHow_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: an untitled document
    QTest::addColumn<int>("lineReply");
    QTest::addColumn<QString>("status");

    QTest::newRow("untitled") << QByteArray() << 0
                              << QStringLiteral("Ln 1, Col 1 | 100% | Unix (LF) | UTF-8");
    QTest::newRow("CR LF, UTF-8, went to line 2")
        << QByteArray("one\r\ntw\xC3\xB6\r\nthree\r\n") << 2
        << QStringLiteral("Ln 2, Col 1 | 100% | Windows (CR LF) | UTF-8");
    QTest::newRow("LF, Latin-1, Go To cancelled")
        << QByteArray("caf\xE9\nend\r\n") << 0
        << QStringLiteral("Ln 1, Col 1 | 100% | Unix (LF) | Latin-1");
    QTest::newRow("a lone CR, then CR LF, Windows-1252, went to line 2")
        << QByteArray("\x93one\rtwo\x94\r\nend") << 2
        << QStringLiteral("Ln 2, Col 1 | 100% | Macintosh (CR) | Windows-1252");
}

void NotepadWindowTest::statusBarTellsWhereAndHow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineReply);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    ScriptedPrompts prompts;
    prompts.lineReply = lineReply;
    NotepadWindow window(prompts);
    if (!bytes.isEmpty()) {
        QVERIFY(PutFile(path, bytes));
        window.openStartupFile(QFile::encodeName(path));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* editor = editorOf(window);

    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);

    // The list holds one number, so Go To asked once, and was given the count of lines as it is in
    // the editor.
    QCOMPARE(prompts.lineCounts, QList<int>{editor->document()->blockCount()});
    QCOMPARE(statusText(window), status);
    QTest::keyClick(editor, Qt::Key_End);
    // A block's length includes its line end. "twö" has three characters and length 4, which is
    // just the column, counted from 1, of a cursor behind its last letter.
    const int length = editor->textCursor().block().length();
    QVERIFY2(statusText(window).startsWith(
                 QStringLiteral("Ln %1, Col %2 |").arg(std::max(lineReply, 1)).arg(length)),
             qPrintable(statusText(window)));
    QVERIFY(window.statusBar()->isVisible());
    // The same item hides the bar and brings it back, so it is chosen twice and the bar's
    // visibility is checked after each.
    QVERIFY(chooseFromMenu(window, QStringLiteral("&Status Bar")));
    QVERIFY(!window.statusBar()->isVisible());
    QVERIFY(chooseFromMenu(window, QStringLiteral("&Status Bar")));
    QVERIFY(window.statusBar()->isVisible());
}

// Zoom by its keys and from the menu, within its bounds; Word Wrap turns on
// and off.
void NotepadWindowTest::viewSwitchesAndZoom_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("pointsMore");
    QTest::addColumn<QString>("zoom");

    const QKeySequence in(Qt::CTRL | Qt::Key_Plus);
    // On many keyboards plus is the shifted "=", so Ctrl with the key alone has to zoom in as
    // well.
    const QKeySequence inUnshifted(Qt::CTRL | Qt::Key_Equal);
    const QKeySequence out(Qt::CTRL | Qt::Key_Minus);
    const QKeySequence reset(Qt::CTRL | Qt::Key_0);
    QTest::newRow("Ctrl+plus") << QList<QKeySequence>{in} << QStringList() << 1;
    QTest::newRow("Ctrl+= twice") << QList<QKeySequence>{inUnshifted, inUnshifted} << QStringList()
                                  << 2;
    QTest::newRow("Ctrl+minus") << QList<QKeySequence>{out} << QStringList() << -1;
    QTest::newRow("Ctrl+0 after zooming in")
        << QList<QKeySequence>{in, in, reset} << QStringList() << 0;
    QTest::newRow("from the menu")
        << QList<QKeySequence>() << QStringList{"Zoom &In", "Zoom &In", "Zoom &Out"} << 1;
    QTest::newRow("restored from the menu")
        << QList<QKeySequence>() << QStringList{"Zoom &Out", "&Restore Default Zoom"} << 0;
    // A hundred steps down must end at the lower bound. The -1000 is no size to reach: it only
    // makes sure that the maximum taken in the test comes out as 4.
    QTest::newRow("no smaller than 4 points")
        << QList<QKeySequence>(100, out) << QStringList() << -1000;
}

void NotepadWindowTest::viewSwitchesAndZoom()
{
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(QStringList, items);
    QFETCH(int, pointsMore);
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* editor = editorOf(window);
    // The steps are counted from the font the window starts with, whatever size that is on the
    // system.
    const int points = editor->font().pointSize();

    for (const QKeySequence& key : keys)
        QTest::keySequence(editor, key);
    for (const QString& item : items)
        QVERIFY(chooseFromMenu(window, item));

    // At 10 points, one step in gives 11 and the status bar must say 110%; the row of a hundred
    // steps out gives max(10 - 1000, 4), which is 4 points and 40%.
    const int expected = std::max(points + pointsMore, 4);
    QCOMPARE(editor->font().pointSize(), expected);
    QVERIFY2(statusText(window).contains(
                 QStringLiteral("| %1% |").arg(qRound(100.0 * expected / points))),
             qPrintable(statusText(window)));

    // Lines wrap from the start; the first choice of the item turns that off and the second turns
    // it on again.
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(chooseFromMenu(window, QStringLiteral("&Word Wrap")));
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(chooseFromMenu(window, QStringLiteral("&Word Wrap")));
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

// Supplies main with a QApplication and runs the slots. The generated file is included after it
// because the class with its Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(NotepadWindowTest)
#include "NotepadWindowTest.moc"

// A save reads only the lines edits have touched since the last open or
// save. After any mix of edits (typed, deleted, joined, split by Shift+Enter,
// undone, redone) the bytes saved are those of a save that compares every
// line, and stay so over several saves: in files of CR LF, LF and lone CR
// line ends, and in UTF-16.
void NotepadWindowTest::savesAfterAnyEditsAsAFullComparisonWould()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    const QString reference = dir.filePath(QStringLiteral("reference.txt"));
    // The fixed seed makes the same files and edits in every run, so the round and save named by a
    // failure can be reached again.
    QRandomGenerator random(20270101);
    // "same" is there twice, and can also be typed, because equal lines are where matching old
    // lines to new ones can go wrong: their line ends may differ on disk.
    const QByteArray lineTexts[] = {"alpha", "beta", "", "caf\xe9", "same", "same", "x y z"};
    const QString typed[] = {QStringLiteral("new"), QStringLiteral("\n"), QStringLiteral("same"),
                             QString(QChar::LineSeparator), QStringLiteral("a\nb")};
    for (int round = 0; round < 40; ++round) {
        QByteArray original;
        const int lines = random.bounded(1, 30);
        const char* const endings[] = {"\r\n", "\n", "\r"};
        for (int line = 0; line < lines; ++line)
            original += lineTexts[random.bounded(7)] + endings[random.bounded(3)];
        // Rounds 3, 7 and so on up to 39, ten of the forty, are in UTF-16. FF FE marks the low
        // byte first, which is how utf16 lays out its units on a little-endian machine.
        if (round % 4 == 3) {
            const QString text = QString::fromLatin1(original);
            original = QByteArray("\xFF\xFE") +
                       QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
        QVERIFY(PutFile(path, original));
        QVERIFY(PutFile(reference, original));
        ScriptedPrompts prompts;
        NotepadWindow window(prompts);
        window.openStartupFile(QFile::encodeName(path));
        // The second file, with the same bytes, is read and written by TextFile alone. It gets the
        // whole text at each save and so gives the bytes the window's file is held against.
        TextFile full(QFile::encodeName(reference));
        QVERIFY(full.read());
        QTextDocument* document = editorOf(window)->document();
        // Three saves on the same window, so that each later one starts from what the save before
        // it remembered of the file.
        for (int save = 0; save < 3; ++save) {
            // One to five edits, as the upper bound is left out.
            for (int edit = random.bounded(1, 6); edit > 0; --edit) {
                QTextCursor cursor(document);
                // The count includes the end of the last paragraph, so the highest position drawn
                // is the end of the text, which is still valid.
                cursor.setPosition(random.bounded(document->characterCount()));
                switch (random.bounded(4)) {
                case 0:
                    cursor.insertText(typed[random.bounded(5)]);
                    break;
                case 1:
                    // Selects up to eleven characters, held to the end of the text. A range across
                    // a line end joins lines, and a length of 0 removes nothing.
                    cursor.setPosition(std::min(cursor.position() + random.bounded(12),
                                                document->characterCount() - 1),
                                       QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                    break;
                case 2:
                    // May go back past the last save, so that lines already written change again.
                    // With nothing to undo it does nothing, and redo is the same.
                    document->undo();
                    break;
                case 3:
                    document->redo();
                    break;
                }
            }
            QVERIFY(chooseFromMenu(window, saveItem));
            // The raw text keeps no-break spaces, which toPlainText would turn into blanks. In
            // exchange both kinds of line break, that of a paragraph and that of Shift+Enter, have
            // to be made line feeds by hand.
            QString text = document->toRawText();
            text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            QVERIFY(full.write(text));
            // Both files are printed in hexadecimal on a failure, since the difference may lie in
            // line ends that would not show as text.
            QVERIFY2(FileBytes(path) == FileBytes(reference),
                     qPrintable(QStringLiteral("round %1, save %2: %3 against %4")
                                    .arg(round)
                                    .arg(save)
                                    .arg(QString::fromLatin1(FileBytes(path).toHex()),
                                         QString::fromLatin1(FileBytes(reference).toHex()))));
        }
        QCOMPARE(prompts.errors, QStringList());
    }
}
