#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::SetStartupShowState(platform::ShowStateFromArguments(application.arguments()));

    TMainForm1 MainForm1;
    TAboutBox AboutBox;
    MainForm1.SetAboutBox(AboutBox);
    MainForm1.WatchSessionEnd();
    MainForm1.ShowForm();
    application.exec();
    return 0;
}
