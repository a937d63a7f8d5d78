#include "DialogPrompts.h"
#include "NotepadWindow.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <csignal>

int main(int argc, char* argv[])
{
    // Past the file size limit a write fails with "File too large" and the
    // save says so; the signal would end Notepad with the text unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    // The file name is read before Qt sees the command line, and Qt is given
    // none of it, so a name such as "-reverse" is opened, not taken as an option.
    // It stays the bytes it was given, so the file opened and saved is the one
    // named whatever the encoding of its name.
    const QByteArray path = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    QTranslator qtTranslator;
    if (loadQtTranslations(qtTranslator, QLocale()))
        QApplication::installTranslator(&qtTranslator);

    DialogPrompts prompts;
    NotepadWindow window(prompts);
    // Shown first, so that the text arrives in an editor of its final width: a
    // new width lays out every line again, which costs memory for each line.
    window.show();
    window.openStartupFile(path);
    return application.exec();
}
