// A small X session manager (XSMP, on libSM) for the end-to-end tests. It
// listens on a local socket only, prints the value for SESSION_MANAGER as its
// first line, and then reports on standard output:
//   registered     a client registered and answered the save every new client gets
//   interact       the client was let ask the user
//   cancelled      the client called the logout off
//   done 1|0       the client ended a save, successfully or not
//   closed         the client's connection ended
// It takes one command a line on standard input:
//   checkpoint     "save yourself" without a shutdown, followed by "save complete"
//   shutdown       "save yourself" before a logout, asking nobody
//   logout         "save yourself" before a logout, where the client may ask
//   cancel         the logout is called off
//   die            the client is to end
// It ends when its standard input closes. When SM_RECORD names a folder, it
// keeps there each property the client sets, in a file of the property's name
// holding each value followed by a NUL byte (a number for a CARD8), and the
// id a client registers with again, in "previous-id"; it gives a client
// that id back.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

// Part of libICE's transport layer: keeps the manager off TCP.
extern "C" int _IceTransNoListen(const char* protocol);

namespace {

SmsConn client = nullptr;
bool answeringFirstSave = false;
bool shuttingDown = false;
std::vector<IceConn> connections;

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Writes bytes to the file name in the SM_RECORD folder, whole under its name
// once complete.
void Record(const std::string& name, const std::string& bytes)
{
    const char* folder = std::getenv("SM_RECORD");
    if (!folder)
        return;
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen((path + ".new").c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (std::fclose(file) == 0)
        std::rename((path + ".new").c_str(), path.c_str());
}

Status RegisterClient(SmsConn connection, SmPointer, char* previousId)
{
    char* id = previousId ? previousId : SmsGenerateClientID(connection);
    if (previousId)
        Record("previous-id", previousId);
    char fallback[] = "1brontavi-test-client";
    SmsRegisterClientReply(connection, id ? id : fallback);
    std::free(id);
    // Every new client is asked to save once, as the protocol says.
    answeringFirstSave = true;
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void SaveYourselfDone(SmsConn connection, SmPointer, Bool success)
{
    if (answeringFirstSave) {
        answeringFirstSave = false;
        Say("registered");
        return;
    }
    Say(success ? "done 1" : "done 0");
    if (!shuttingDown)
        SmsSaveComplete(connection);
}

void InteractRequest(SmsConn connection, SmPointer, int)
{
    Say("interact");
    SmsInteract(connection);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    if (cancelShutdown)
        Say("cancelled");
}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void SaveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void CloseConnection(SmsConn connection, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = nullptr;
    Say("closed");
}

void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i) {
        const SmProp& property = *properties[i];
        std::string values;
        for (int v = 0; v < property.num_vals; ++v) {
            const auto* bytes = static_cast<const char*>(property.vals[v].value);
            if (std::strcmp(property.type, SmCARD8) == 0)
                values += std::to_string(int(static_cast<unsigned char>(bytes[0])));
            else
                values.append(bytes, std::size_t(property.vals[v].length));
            values += '\0';
        }
        Record(property.name, values);
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char** failureReason)
{
    if (client) {
        *failureReason = strdup("this session manager takes one client");
        return 0;
    }
    client = connection;
    *callbacks = {};
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

Bool AcceptAnyHost(char*)
{
    return True;
}

// A client that ends without closing its connection is reported as closed;
// nothing else of the manager ends with it.
void IgnoreInputOutputError(IceConn) {}

void Command(const std::string& command)
{
    if (!client) {
        Say("no client");
    } else if (command == "checkpoint") {
        shuttingDown = false;
        SmsSaveYourself(client, SmSaveBoth, False, SmInteractStyleNone, False);
    } else if (command == "shutdown") {
        shuttingDown = true;
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
    } else if (command == "logout") {
        shuttingDown = true;
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    } else if (command == "cancel") {
        shuttingDown = false;
        SmsShutdownCancelled(client);
    } else if (command == "die") {
        SmsDie(client);
    } else {
        Say("unknown command");
    }
}

} // namespace

int main()
{
    char error[256] = "";
    IceSetIOErrorHandler(IgnoreInputOutputError);
    if (!SmsInitialize("brontavi-tests", "1.0", NewClient, nullptr, AcceptAnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    _IceTransNoListen("tcp");
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
    char* ids = IceComposeNetworkIdList(count, listeners);
    Say(ids);
    std::free(ids);

    std::string input;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            char bytes[256];
            const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0)
                break;
            input.append(bytes, std::size_t(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                Command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!watched[std::size_t(1 + i)].revents)
                continue;
            IceAcceptStatus status;
            if (IceConn connection = IceAcceptConnection(listeners[i], &status))
                connections.push_back(connection);
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (!watched[std::size_t(1 + count) + i].revents)
                continue;
            IceConn connection = connections[i];
            const IceProcessMessagesStatus status =
                IceProcessMessages(connection, nullptr, nullptr);
            if (status == IceProcessMessagesIOError) {
                if (client && SmsGetIceConnection(client) == connection) {
                    SmsCleanUp(client);
                    client = nullptr;
                    Say("closed");
                }
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
            }
            if (status != IceProcessMessagesSuccess)
                connections[i] = nullptr;
        }
        std::erase(connections, nullptr);
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
