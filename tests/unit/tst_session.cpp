#include "platform/vcl/Session.h"

#include <QApplication>
#include <QTest>

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No session manager of the machine's own takes part.
        qunsetenv("SESSION_MANAGER");
    }

    // What the window and the session tell the session object, in order, and
    // how often the window is then asked whether it may close (which saves
    // it). A window still starting may not hold its stored state yet, and
    // one that closed by its own close has saved itself and is ending by
    // itself: neither is asked, and a quit after the close is the program's
    // own.
    void askedOnlyWhileRunning_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("ended");
        QTest::newRow("end while starting") << QStringList{"end"} << 0 << true;
        QTest::newRow("quit while starting") << QStringList{"quit"} << 0 << true;
        QTest::newRow("save while starting") << QStringList{"save"} << 0 << false;
        QTest::newRow("end once shown") << QStringList{"shown", "end"} << 1 << true;
        QTest::newRow("quit once shown") << QStringList{"shown", "quit"} << 1 << true;
        QTest::newRow("save once shown") << QStringList{"shown", "save"} << 1 << false;
        QTest::newRow("end, end") << QStringList{"shown", "end", "end"} << 1 << true;
        QTest::newRow("save after the end") << QStringList{"shown", "end", "save"} << 1 << true;
        QTest::newRow("end after the close") << QStringList{"shown", "closed", "end"} << 0 << true;
        QTest::newRow("quit after the close")
            << QStringList{"shown", "closed", "quit"} << 0 << false;
        QTest::newRow("save after the close")
            << QStringList{"shown", "closed", "save"} << 0 << false;
    }

    void askedOnlyWhileRunning()
    {
        QFETCH(QStringList, events);
        QFETCH(int, asked);
        QFETCH(bool, ended);
        int asks = 0;
        platform::Session session([&asks] { ++asks; });
        session.Watch();
        for (const QString& event : events) {
            if (event == "shown") {
                session.Shown();
            } else if (event == "closed") {
                session.Closed();
            } else if (event == "save") {
                session.SaveForManager();
            } else if (event == "end") {
                session.End();
            } else {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            }
        }
        QCOMPARE(asks, asked);
        QCOMPARE(session.Ended(), ended);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
