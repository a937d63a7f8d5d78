#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/vcl/Errors.h"

#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <unistd.h>
#include <vector>

using platform::Text;

using Raise = std::function<void()>;
// Lets a table row carry the function that throws, so one test body serves every kind of
// exception.
Q_DECLARE_METATYPE(Raise)

namespace {

// Observes the messages shown while it lives.
struct ShownMessages {
    ShownMessages()
    {
        // The observer keeps a pointer to this object, so the object must stay where it is while
        // it observes, and the destructor must remove the observer.
        platform::ObserveMessages([this](const platform::ShownMessage& m) { list.push_back(m); });
    }
    ~ShownMessages() { platform::ObserveMessages({}); }
    std::vector<platform::ShownMessage> list;
};

} // namespace

class TestErrorGuard : public QObject {
    Q_OBJECT

private slots:
    void reported_data()
    {
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("input/output error")
            << Raise([] { throw platform::InOutError(platform::InOutError::DiskFull); })
            << QByteArray("Disk full.");
        // The length is given because a plain C string would end at the NUL: 5 bytes for the
        // quoted text and 30 for the rest. The closing full stop is added by the report.
        QTest::newRow("conversion error, NUL byte kept")
            << Raise([] { platform::RaiseInvalidInteger(Text("a\0b", 3)); })
            << QByteArray("'a\0b' is not a valid integer value.", 35);
        QTest::newRow("failed allocation")
            << Raise([] { throw std::bad_alloc(); }) << QByteArray("Out of memory.");
        QTest::newRow("standard exception")
            << Raise([] { throw std::runtime_error("The line is busy"); })
            << QByteArray("The line is busy.");
        QTest::newRow("no standard exception")
            << Raise([] { throw 42; }) << QByteArray("Unknown error.");
    }

    // The error ends the handler where it arose, what was done before stays
    // done, the report shows its message, and the next handler runs.
    void reported()
    {
        QFETCH(Raise, raise);
        QFETCH(QByteArray, text);
        ShownMessages shown;
        int steps = 0;
        platform::Guarded([&] {
            ++steps;
            raise();
            ++steps;
        });
        // A count of 2 would mean that the handler went on after the throw.
        QCOMPARE(steps, 1);
        QCOMPARE(shown.list.size(), 1u);
        QCOMPARE(shown.list[0].kind, platform::MessageKind::Error);
        QCOMPARE(shown.list[0].caption, platform::ApplicationTitle());
        QCOMPARE(QByteArray::fromStdString(shown.list[0].text), text);
        platform::Guarded([&] { ++steps; });
        QCOMPARE(steps, 2);
        QCOMPARE(shown.list.size(), 1u);
    }

    // When even the report fails, for want of memory, the message goes to
    // standard error and nothing escapes the guard.
    void reportThatFailsGoesToStandardError()
    {
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // Sends out what is still buffered, so that earlier output does not land in the captured
        // file.
        std::fflush(stderr);
        const int savedStderr = ::dup(STDERR_FILENO);
        QVERIFY(savedStderr >= 0);
        QVERIFY(::dup2(captured.handle(), STDERR_FILENO) >= 0);
        // Runs on early returns from failed checks too, so later output reaches the real standard
        // error and the throwing observer does not stay behind.
        const auto restore = qScopeGuard([savedStderr] {
            std::fflush(stderr);
            ::dup2(savedStderr, STDERR_FILENO);
            ::close(savedStderr);
            platform::ObserveMessages({});
        });
        platform::ObserveMessages([](const platform::ShownMessage&) { throw std::bad_alloc(); });
        bool escaped = false;
        try {
            platform::Guarded(
                [] { throw platform::InOutError(platform::InOutError::AccessDenied); });
        } catch (...) {
            escaped = true;
        }
        std::fflush(stderr);
        QVERIFY(!escaped);
        // The duplicated descriptor shares its file position with the captured file, so writing
        // has moved it to the end.
        QVERIFY(captured.seek(0));
        QCOMPARE(captured.readAll(), QByteArray("File access denied.\n"));
    }
};

QTEST_APPLESS_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
