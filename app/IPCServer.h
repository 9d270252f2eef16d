#pragma once
// The single-instance channel: a later start of the program connects to the running one, and the
// connection itself asks it to show its main frame. The channel is a Unix socket in a folder only
// this user can enter, so no other user can reach or impersonate the running instance.
#include <wx/ipc.h>
#include <wx/window.h>

inline constexpr const char* kIpcService = "4784";
inline constexpr const char* kIpcTopic = "Show Main Frame";

// The socket a service listens on; empty when the user has no private folder for it.
wxString IpcEndpoint(const wxString& service);

class IPCConnection : public wxConnection {};

class IPCClient : public wxClient {
public:
    wxConnectionBase* OnMakeConnection() override;
};

class IPCServer : public wxServer {
public:
    explicit IPCServer(wxWindow* frame);
    // The frame goes before the server when it is closed for good.
    void SetFrame(wxWindow* frame) { m_frame = frame; }
    // Accepts only the topic "Show Main Frame" and then asks the frame, through its event queue,
    // to show itself.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    wxWindow* m_frame;
};
