/*
 * Implements the single-instance channel as wxWidgets IPC over a Unix socket. The running
 * instance's IPCServer accepts three topics and turns each conversation into an event queued to
 * its frame. Later starts call the Ask and Hand functions, which connect as IPCClient, send at
 * most one execute request and disconnect. ProbeEndpoint tells a live listener from a socket file
 * left behind, and Create relies on it under a lock file. The server records the socket's device
 * and inode, so that its destructor removes only the file it made.
 */
#include "app/IPCServer.h"

#include "app/AppEvents.h"
#include "app/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A file descriptor closed when it goes.
class FileHandle {
public:
    // The descriptor may be negative when the call that made it failed; a negative one is never
    // closed.
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

wxString IpcEndpoint(const wxString& service) {
    std::string folder = PrivateRuntimeFolder();
    // With no private folder the endpoint is empty, so no socket path exists for the service.
    if (folder.empty())
        return {};
    return wxString::FromUTF8(folder + "/cadenzo-") + service;
}

// Clients only send and disconnect, so a plain connection serves them.
wxConnectionBase* IPCClient::OnMakeConnection() { return new IPCConnection; }

EndpointState ProbeEndpoint(const wxString& endpoint) {
    const std::string path(endpoint.utf8_str());
    sockaddr_un address{};
    // A path that does not fit into sun_path along with its terminating zero cannot be connected
    // to, and counts as Absent.
    if (path.size() >= sizeof(address.sun_path))
        return EndpointState::Absent;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    FileHandle sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (sock.Get() < 0)
        return EndpointState::Absent;
    // A successful connect means a listener answered; the probe connection closes when sock goes.
    if (::connect(sock.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return EndpointState::Answering;
    // Errors other than ENOENT and ECONNREFUSED count as Answering, so Create never takes over a
    // path it is unsure of.
    if (errno == ENOENT)
        return EndpointState::Absent;
    // Refused: the file is there but nobody listens on it any more.
    return errno == ECONNREFUSED ? EndpointState::Stale : EndpointState::Answering;
}

IPCServer::IPCServer(wxWindow* frame) : m_frame(frame) {}

IPCServer::~IPCServer() {
    struct stat info;
    // lstat does not follow a link, so a link put at the path never matches the recorded socket.
    const bool ours = ::lstat(m_filename.fn_str(), &info) == 0 && info.st_dev == m_socketDevice &&
                      info.st_ino == m_socketInode;
    // If the socket was replaced by another instance's, or is gone, clearing the name leaves that
    // path alone.
    if (!ours)
        m_filename.clear();  // the base class removes the file it names
}

bool IPCServer::Create(const wxString& endpoint) {
    // The lock file makes probing and taking over one step between starts: flock waits for any
    // other holder, and the lock ends when lock closes at return.
    FileHandle lock(::open((endpoint + ".lock").fn_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.Get() < 0 || ::flock(lock.Get(), LOCK_EX) != 0)
        return false;
    // A live listener means another instance runs; a stale socket goes on to wxServer::Create.
    if (ProbeEndpoint(endpoint) == EndpointState::Answering)
        return false;
    if (!wxServer::Create(endpoint))
        return false;
    struct stat info;
    // Device and inode identify this very socket file even if the path is reused later; when lstat
    // fails they stay 0.
    if (::lstat(endpoint.fn_str(), &info) == 0) {
        m_socketDevice = info.st_dev;
        m_socketInode = info.st_ino;
    }
    return true;
}

wxConnectionBase* IPCServer::OnAcceptConnection(const wxString& topic) {
    if (topic == kIpcOpenTopic)
        return new IPCOpenConnection(m_frame);
    if (topic == kIpcTopic)
        return new IPCShowConnection(m_frame);
    if (topic != kIpcToggleRecordingTopic)
        return nullptr;
    // The toggle needs no data: accepting the topic queues the event at once, and the client only
    // disconnects.
    if (m_frame)
        wxQueueEvent(m_frame->GetEventHandler(), new wxCommandEvent(wxEVT_TOGGLE_RECORDING, m_frame->GetId()));
    return new IPCConnection;
}

bool IPCShowConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) {
    // The data are the activation token's UTF-8 bytes.
    Show(wxString::FromUTF8(static_cast<const char*>(data), size));
    return true;
}

bool IPCShowConnection::OnDisconnect() {
    // A client that sends no token still gets the frame shown, with an empty token, when it
    // disconnects.
    Show(wxString());
    return wxConnection::OnDisconnect();
}

void IPCShowConnection::Show(const wxString& token) {
    // Only the first of execute and disconnect queues an event, so a token followed by a
    // disconnect shows the frame once; after SetFrame(nullptr) nothing is queued.
    if (m_asked || !m_frame)
        return;
    m_asked = true;
    // Queued rather than handled here: the frame reacts after the conversation has ended.
    auto* event = new wxCommandEvent(wxEVT_SHOW_MAIN_FRAME, m_frame->GetId());
    event->SetString(token);
    wxQueueEvent(m_frame->GetEventHandler(), event);
}

bool IPCOpenConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) {
    std::vector<std::string> paths;
    const char* bytes = static_cast<const char*>(data);
    size_t begin = 0;
    // Splits at zero bytes, skipping empty pieces; bytes after the last zero are dropped. Example:
    // a, zero, zero, b, zero gives the paths a and b.
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0') {
            if (i > begin)
                paths.emplace_back(bytes + begin, i - begin);
            begin = i + 1;
        }
    }
    if (m_frame && !paths.empty()) {
        // A wxThreadEvent carries the vector as its payload to the frame's handler.
        auto* event = new wxThreadEvent(wxEVT_OPEN_FILES, m_frame->GetId());
        event->SetPayload(paths);
        wxQueueEvent(m_frame->GetEventHandler(), event);
    }
    return true;
}

bool AskRunningInstanceToShow(const wxString& endpoint, const std::string& activationToken) {
    IPCClient client;
    // MakeConnection gives null when nothing accepts the topic on the endpoint, and false is
    // returned.
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", endpoint, kIpcTopic));
    if (!connection)
        return false;
    // Without a token no execute is sent; the server shows the frame when the disconnect arrives.
    if (!activationToken.empty())
        connection->Execute(activationToken.data(), activationToken.size(), wxIPC_PRIVATE);
    connection->Disconnect();
    return true;
}

bool AskRunningInstanceToToggleRecording(const wxString& endpoint) {
    IPCClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", endpoint, kIpcToggleRecordingTopic));
    if (!connection)
        return false;
    connection->Disconnect();
    return true;
}

bool HandFilesToRunningInstance(const wxString& endpoint, const std::vector<std::string>& paths) {
    IPCClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", endpoint, kIpcOpenTopic));
    if (!connection)
        return false;
    std::string data;
    for (const std::string& path : paths) {
        data += path;
        // Each path ends with a zero byte, the form IPCOpenConnection splits.
        data += '\0';
    }
    // Unlike the two other helpers, success also needs the execute to go through.
    const bool sent = connection->Execute(data.data(), data.size(), wxIPC_PRIVATE);
    connection->Disconnect();
    return sent;
}
