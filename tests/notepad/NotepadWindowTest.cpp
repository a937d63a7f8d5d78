#include "NotepadWindow.h"

#include "ScriptedPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using UnsavedChanges = UserPrompts::UnsavedChanges;

namespace {

const QString exitItem = QStringLiteral("E&xit");
const QString openItem = QStringLiteral("&Open...");
const QString saveItem = QStringLiteral("&Save");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPlainTextEdit* editorOf(const NotepadWindow& window)
{
    return window.findChild<QPlainTextEdit*>();
}

// The title as the window system shows it, after Qt has read its markers.
QString shownTitle(NotepadWindow& window)
{
    window.winId();
    return window.windowHandle()->title();
}

// Picks an item of the File menu, as a user would.
bool chooseFromFileMenu(NotepadWindow& window, const QString& item)
{
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != QStringLiteral("&File"))
            continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == item) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

// Types at the end of the document; key clicks carry their text, so any
// character can be typed.
void typeAtEnd(QPlainTextEdit* editor, const QString& text)
{
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class NotepadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheNamedFileShowingTextAndName_data();
    void opensTheNamedFileShowingTextAndName();
    void savesEditsInTheFilesOwnFormat_data();
    void savesEditsInTheFilesOwnFormat();
    void savesUntitledDocumentUnderChosenName();
    void startsFromUnusablePath_data();
    void startsFromUnusablePath();
    void asksBeforeDroppingUnsavedChanges_data();
    void asksBeforeDroppingUnsavedChanges();
    void failedSaveReportsErrorAndKeepsText_data();
    void failedSaveReportsErrorAndKeepsText();
};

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
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray content = "This is " + relativePath.toUtf8() + "\r\n";
    QVERIFY(writeFile(path, content));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);

    window.openStartupFile(path);

    QCOMPARE(editorOf(window)->toPlainText(), "This is " + relativePath + "\n");
    QCOMPARE(shownTitle(window), "Notepad - " + QFileInfo(path).fileName());
    QVERIFY2(prompts.questions.isEmpty(), "an existing file is opened without asking");
    QCOMPARE(prompts.errors, QStringList());
}

void NotepadWindowTest::savesEditsInTheFilesOwnFormat_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("CR LF kept") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("three\n")
                                << QByteArray("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("LF kept") << QByteArray("one\ntwo\n") << QStringLiteral("three\n")
                             << QByteArray("one\ntwo\nthree\n");
    QTest::newRow("Latin-1 and no-break space kept")
        << QByteArray("caf\xE9\xA0!\r\n") << QStringLiteral("été\n")
        << QByteArray("caf\xE9\xA0!\r\n\xE9t\xE9\r\n");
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
    QVERIFY(writeFile(path, original));
    ScriptedPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(path);

    typeAtEnd(editorOf(window), typed);
    QVERIFY2(editorOf(window)->document()->isModified(), "typing marks the text changed");
    QVERIFY(chooseFromFileMenu(window, saveItem));

    QCOMPARE(fileBytes(path), saved);
    QCOMPARE(prompts.errors, QStringList());
    QVERIFY2(!editorOf(window)->document()->isModified(), "saved text counts as unchanged");
    QCOMPARE(prompts.saveDialogs, 0);
}

void NotepadWindowTest::savesUntitledDocumentUnderChosenName()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    prompts.pathToSave = dir.filePath(QStringLiteral("chosen name.txt"));
    NotepadWindow window(prompts);
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - Untitled"));

    typeAtEnd(editorOf(window), QStringLiteral("hello\n"));
    QVERIFY(chooseFromFileMenu(window, saveItem));

    QCOMPARE(prompts.saveDialogs, 1);
    QCOMPARE(fileBytes(prompts.pathToSave), QByteArray("hello\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - chosen name.txt"));
}

void NotepadWindowTest::startsFromUnusablePath_data()
{
    QTest::addColumn<bool>("pathIsFolder");
    QTest::addColumn<bool>("createReply");
    QTest::addColumn<bool>("asksToCreate");
    QTest::addColumn<bool>("reportsError");
    QTest::addColumn<QString>("title");

    QTest::newRow("missing file, created")
        << false << true << true << false << QStringLiteral("Notepad - new notes.txt");
    QTest::newRow("missing file, not created")
        << false << false << true << false << QStringLiteral("Notepad - Untitled");
    QTest::newRow("folder") << true << true << false << true
                            << QStringLiteral("Notepad - Untitled");
}

void NotepadWindowTest::startsFromUnusablePath()
{
    QFETCH(bool, pathIsFolder);
    QFETCH(bool, createReply);
    QFETCH(bool, asksToCreate);
    QFETCH(bool, reportsError);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new notes.txt"));
    if (pathIsFolder)
        QVERIFY(QDir().mkdir(path));
    ScriptedPrompts prompts;
    prompts.yesNoReply = createReply;
    NotepadWindow window(prompts);

    window.openStartupFile(path);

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
    QVERIFY(chooseFromFileMenu(window, saveItem));
    const bool created = asksToCreate && createReply;
    QCOMPARE(prompts.saveDialogs, created ? 0 : 1);
    QCOMPARE(QFileInfo(path).isFile(), created);
    if (created)
        QCOMPARE(fileBytes(path), QByteArray("hello"));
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
    for (const QString& leaveBy : {exitItem, openItem}) {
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
    QVERIFY(writeFile(path, "first\r\n"));
    ScriptedPrompts prompts;
    prompts.unsavedChangesReply = reply;
    prompts.pathToOpen = dir.filePath(QStringLiteral("other.txt"));
    QVERIFY(writeFile(prompts.pathToOpen, "other\r\n"));
    NotepadWindow window(prompts);
    window.openStartupFile(path);
    window.show();
    if (edited)
        typeAtEnd(editorOf(window), QStringLiteral("second"));

    QVERIFY(chooseFromFileMenu(window, leaveBy));

    QCOMPARE(prompts.questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(prompts.questions.first().contains(QStringLiteral("brontavi.txt")),
                 "the question names the document");
    if (leaveBy == exitItem)
        QCOMPARE(!window.isVisible(), left);
    else
        QCOMPARE(shownTitle(window) == QStringLiteral("Notepad - other.txt"), left);
    if (leaveBy == openItem && left)
        QVERIFY2(!editorOf(window)->document()->isModified(), "a freshly opened file is unchanged");
    QCOMPARE(fileBytes(path), savedBytes);
}

void NotepadWindowTest::failedSaveReportsErrorAndKeepsText_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("existsAtStart");
    QTest::addColumn<bool>("replacedByFolder");

    QTest::newRow("new file in a folder that does not exist")
        << QStringLiteral("no such folder/notes.txt") << false << false;
    QTest::newRow("opened file replaced by a folder")
        << QStringLiteral("notes.txt") << true << true;
}

void NotepadWindowTest::failedSaveReportsErrorAndKeepsText()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, existsAtStart);
    QFETCH(bool, replacedByFolder);
    QTemporaryDir dir;
    const QString path = dir.filePath(relativePath);
    if (existsAtStart)
        QVERIFY(writeFile(path, "old\r\n"));
    ScriptedPrompts prompts;
    prompts.yesNoReply = true;
    NotepadWindow window(prompts);
    window.openStartupFile(path);
    if (replacedByFolder)
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
    typeAtEnd(editorOf(window), QStringLiteral("kept"));
    const QString typedText = editorOf(window)->toPlainText();

    QVERIFY(chooseFromFileMenu(window, saveItem));

    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(path), qPrintable(prompts.errors.first()));
    QCOMPARE(editorOf(window)->toPlainText(), typedText);
    QVERIFY2(editorOf(window)->document()->isModified(), "unsaved text still counts as changed");
    QCOMPARE(shownTitle(window), QStringLiteral("Notepad - notes.txt"));
    QVERIFY2(!QFileInfo(path).isFile(), "no file appears where the save failed");
}

QTEST_MAIN(NotepadWindowTest)
#include "NotepadWindowTest.moc"
