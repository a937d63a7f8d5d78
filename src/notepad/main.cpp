#include "DialogPrompts.h"
#include "NotepadWindow.h"
#include "Translations.h"

#include <QApplication>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>
#include <csignal>
#include <cstring>

int main(int argc, char* argv[])
{
    // Past the file size limit a write fails with "File too large" and the
    // save says so; the signal would end Notepad with the text unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    // The file name is read before Qt sees the command line, and Qt is given
    // none of it, so a name such as "-reverse" is opened, not taken as an option.
    // It stays the bytes it was given, so the file opened and saved is the one
    // named whatever the encoding of its name. Only "-session ID", as a session
    // manager restarts a program, is Qt's and names no file.
    const bool restartedBySession = argc >= 3 && std::strcmp(argv[1], "-session") == 0;
    const QByteArray path = argc > 1 && !restartedBySession ? QByteArray(argv[1]) : QByteArray();
    int qtArgumentCount = restartedBySession ? 3 : 1;
    QApplication application(qtArgumentCount, argv);
    // Notepad is not brought back with a saved session: a restart could name
    // its file only as text, and its unsaved text has been settled by then.
    const auto takeNoPartInRestore = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    QObject::connect(&application, &QGuiApplication::saveStateRequest, &application,
                     takeNoPartInRestore);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     takeNoPartInRestore);
    QTranslator notepadTranslator;
    QTranslator qtTranslator;
    if (loadTranslations(notepadTranslator, qtTranslator, QLocale(),
                         QCoreApplication::applicationDirPath() +
                             QStringLiteral("/translations"))) {
        QApplication::installTranslator(&notepadTranslator);
        QApplication::installTranslator(&qtTranslator);
    }

    DialogPrompts prompts;
    NotepadWindow window(prompts);
    // Shown first, so that the text arrives in an editor of its final width: a
    // new width lays out every line again, which costs memory for each line.
    window.show();
    window.openStartupFile(path);
    NotepadWindow::offerKeptTexts(prompts);
    return application.exec();
}
