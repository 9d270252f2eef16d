#pragma once
// The single-instance channel: a later start of the program connects to the running one, and the
// connection itself asks it to show its main frame. The channel is a Unix socket in a folder only
// this user can enter, so no other user can reach or impersonate the running instance.
#include <wx/ipc.h>
#include <wx/window.h>

#include <sys/types.h>

#include <string>
#include <vector>

inline constexpr const char* kIpcService = "4784";
// Asks the running instance to show its main frame; an execute request on it may carry the
// starting program's activation token (UTF-8), with which the desktop lets the window come forward.
inline constexpr const char* kIpcTopic = "Show Main Frame";
// Asks the running instance to start or stop recording as its hot key does.
inline constexpr const char* kIpcToggleRecordingTopic = "Toggle Recording";
// A later start with file names hands them over on this topic, as one execute request holding
// the absolute paths, each ended by a zero byte.
inline constexpr const char* kIpcOpenTopic = "Open Files";

// The socket a service listens on; empty when the user has no private folder for it.
wxString IpcEndpoint(const wxString& service);

class IPCConnection : public wxConnection {};

// The running instance's end of a "Show Main Frame" conversation: asks the frame, through its
// event queue, to show itself once, with the token when one comes.
class IPCShowConnection : public wxConnection {
public:
    explicit IPCShowConnection(wxWindow* frame) : m_frame(frame) {}
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;
    bool OnDisconnect() override;

private:
    void Show(const wxString& token);

    wxWindow* m_frame;
    bool m_asked = false;
};

// The running instance's end of an "Open Files" conversation: queues the paths to the frame.
class IPCOpenConnection : public wxConnection {
public:
    explicit IPCOpenConnection(wxWindow* frame) : m_frame(frame) {}
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;

private:
    wxWindow* m_frame;
};

// Sends the files to the instance listening on endpoint; false when it could not be reached.
bool HandFilesToRunningInstance(const wxString& endpoint, const std::vector<std::string>& paths);
// Asks the instance listening on endpoint to show itself, handing over the activation token when
// there is one; false when it could not be reached.
bool AskRunningInstanceToShow(const wxString& endpoint, const std::string& activationToken);
// Asks the instance listening on endpoint to start or stop recording; false when none answered.
bool AskRunningInstanceToToggleRecording(const wxString& endpoint);

class IPCClient : public wxClient {
public:
    wxConnectionBase* OnMakeConnection() override;
};

// Whether a program listens on a socket path: nothing there, a listener answering, or a socket
// left behind by an instance that ended without removing it (nobody answers).
enum class EndpointState { Absent, Answering, Stale };
EndpointState ProbeEndpoint(const wxString& endpoint);

class IPCServer : public wxServer {
public:
    explicit IPCServer(wxWindow* frame);
    // Removes the socket only while the path still names the socket this server made.
    ~IPCServer() override;
    // Listens on the endpoint unless another instance answers there; a stale socket is taken over.
    // Check and takeover hold a lock beside the socket, so two starts never replace each other's.
    bool Create(const wxString& endpoint) override;
    // The frame goes before the server when it is closed for good.
    void SetFrame(wxWindow* frame) { m_frame = frame; }
    // Accepts the topics "Show Main Frame", "Open Files" and "Toggle Recording"; refuses any other.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    wxWindow* m_frame;
    // The socket file this server made (device and inode), to recognise it at the end.
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
};
