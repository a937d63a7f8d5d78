#include "DialogPrompts.h"
#include "NotepadWindow.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    // The file name is read before Qt sees the command line, and Qt is given
    // none of it, so a name such as "-reverse" is opened, not taken as an option.
    const QString path = argc > 1 ? QFile::decodeName(argv[1]) : QString();
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);

    DialogPrompts prompts;
    NotepadWindow window(prompts);
    window.openStartupFile(path);
    window.show();
    return application.exec();
}
