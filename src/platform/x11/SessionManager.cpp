/*
 * Speaks the X session protocol through libSM and libICE in Qt's place. TakeSessionArguments
 * stores the id of an earlier run, and JoinSession has to come after it, since the client it makes
 * passes that id on when it opens the connection. From then on a socket notifier in Qt's event
 * loop lets libICE read what arrives, which runs the static callbacks, and these call save or die.
 * A save request ends with the restart properties and then the reply to the manager.
 */
#include "SessionManager.h"

#include "platform/system/System.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string previousSessionId;

// One property of lists of bytes, each its own length: a path may hold any
// byte but NUL.
void SetProperty(SmcConn connection, const char* name, const char* type,
                 const std::vector<std::string>& values)
{
    // The values only borrow the strings' bytes, which the caller's list keeps alive until the
    // call returns. The restart command goes out as three values, a plain text as one.
    std::vector<SmPropValue> propertyValues;
    for (const std::string& value : values)
        propertyValues.push_back({int(value.size()), const_cast<char*>(value.data())});
    SmProp property{const_cast<char*>(name), const_cast<char*>(type), int(propertyValues.size()),
                    propertyValues.data()};
    SmProp* properties[] = {&property};
    SmcSetProperties(connection, 1, properties);
}

std::string UserName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user ? user->pw_name : std::to_string(::geteuid());
}

class ManagerClient : public QObject {
public:
    ManagerClient(QObject* context, std::function<void()> save, std::function<void()> die)
        : QObject(context), save_(std::move(save)), die_(std::move(die))
    {
        SmcCallbacks callbacks = {};
        callbacks.save_yourself.callback = OnSaveYourself;
        callbacks.save_yourself.client_data = this;
        callbacks.die.callback = OnDie;
        callbacks.die.client_data = this;
        // The mask below asks for these two messages as well, so libSM needs a function to call
        // for each, though nothing is to be done.
        callbacks.save_complete.callback = [](SmcConn, SmPointer) {};
        callbacks.shutdown_cancelled.callback = [](SmcConn, SmPointer) {};
        char* id = nullptr;
        char error[256] = "";
        // Without a manager that answers there is no session to take part in,
        // and the program runs as it would outside one.
        connection_ = SmcOpenConnection(
            nullptr, nullptr, SmProtoMajor, SmProtoMinor,
            SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                SmcShutdownCancelledProcMask,
            &callbacks, previousSessionId.empty() ? nullptr : previousSessionId.data(), &id,
            sizeof error, error);
        if (!connection_)
            return;
        // libSM allocates the id and leaves it to the caller: it is copied for the restart
        // command, then freed.
        id_ = id;
        std::free(id);
        const int socket = IceConnectionNumber(SmcGetIceConnection(connection_));
        auto* notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            if (IceProcessMessages(SmcGetIceConnection(connection_), nullptr, nullptr) ==
                IceProcessMessagesIOError) {
                // A broken socket stays readable, so an enabled notifier would fire again and
                // again; it is switched off before the descriptor is closed.
                notifier->setEnabled(false);
                Close();
            }
        });
    }

    ~ManagerClient() override { Close(); }

private:
    static void OnSaveYourself(SmcConn connection, SmPointer self, int saveType, Bool, int, Bool)
    {
        auto* session = static_cast<ManagerClient*>(self);
        // A local save alone keeps only what the program is showing, which the
        // restart brings back from the settings file anyway.
        if (saveType != SmSaveLocal)
            session->save_();
        session->TellRestart();
        SmcSaveYourselfDone(connection, True);
    }

    static void OnDie(SmcConn, SmPointer self) { static_cast<ManagerClient*>(self)->die_(); }

    void TellRestart()
    {
        const std::string program = ExecutablePath().bytes;
        SetProperty(connection_, SmProgram, SmARRAY8, {program});
        SetProperty(connection_, SmUserID, SmARRAY8, {UserName()});
        SetProperty(connection_, SmProcessID, SmARRAY8, {std::to_string(::getpid())});
        SetProperty(connection_, SmCloneCommand, SmLISTofARRAY8, {program});
        SetProperty(connection_, SmRestartCommand, SmLISTofARRAY8, {program, "-session", id_});
        // The hint is a single byte of value 0, so the string is built by count: built from a C
        // string it would be empty.
        SetProperty(connection_, SmRestartStyleHint, SmCARD8, {std::string(1, SmRestartIfRunning)});
    }

    void Close()
    {
        if (connection_)
            SmcCloseConnection(connection_, 0, nullptr);
        // Cleared so that the destructor does nothing more once a lost connection has been closed.
        connection_ = nullptr;
    }

    std::function<void()> save_;
    std::function<void()> die_;
    SmcConn connection_ = nullptr;
    std::string id_;
};

// A manager that goes away ends the session, not the program (libICE's own
// handler would end it).
void IgnoreInputOutputError(IceConn) {}

} // namespace

void TakeSessionArguments(int& argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_DisableSessionManager);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-session") != 0)
            continue;
        previousSessionId = argv[i + 1];
        // The closing null pointer moves down too: "prog -session ID x" with argc 4 becomes "prog
        // x" with argv[2] null and argc 2.
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        return;
    }
}

void JoinSession(QObject* context, std::function<void()> save, std::function<void()> die)
{
    if (qEnvironmentVariableIsEmpty("SESSION_MANAGER"))
        return;
    IceSetIOErrorHandler(IgnoreInputOutputError);
    // Owned by context, even when no manager answered and it holds no connection.
    new ManagerClient(context, std::move(save), std::move(die));
}

} // namespace platform
