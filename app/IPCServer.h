#pragma once
// The single-instance channel: a later start of the program connects to the running one, and the
// connection itself asks it to show its main frame. The channel is a Unix socket in a folder only
// this user can enter, so no other user can reach or impersonate the running instance.
#include <wx/ipc.h>
#include <wx/window.h>

#include <string>
#include <vector>

inline constexpr const char* kIpcService = "4784";
inline constexpr const char* kIpcTopic = "Show Main Frame";
// A later start with file names hands them over on this topic, as one execute request holding
// the absolute paths, each ended by a zero byte.
inline constexpr const char* kIpcOpenTopic = "Open Files";

// The socket a service listens on; empty when the user has no private folder for it.
wxString IpcEndpoint(const wxString& service);

class IPCConnection : public wxConnection {};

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

class IPCClient : public wxClient {
public:
    wxConnectionBase* OnMakeConnection() override;
};

class IPCServer : public wxServer {
public:
    explicit IPCServer(wxWindow* frame);
    // The frame goes before the server when it is closed for good.
    void SetFrame(wxWindow* frame) { m_frame = frame; }
    // Accepts the topic "Show Main Frame", which asks the frame, through its event queue, to show
    // itself, and "Open Files"; refuses any other.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    wxWindow* m_frame;
};
