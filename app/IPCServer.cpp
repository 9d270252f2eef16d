#include "app/IPCServer.h"

#include "app/AppEvents.h"
#include "app/UserFolders.h"

wxString IpcEndpoint(const wxString& service) {
    std::string folder = PrivateRuntimeFolder();
    if (folder.empty())
        return {};
    return wxString::FromUTF8(folder + "/cadenzo-") + service;
}

wxConnectionBase* IPCClient::OnMakeConnection() { return new IPCConnection; }

IPCServer::IPCServer(wxWindow* frame) : m_frame(frame) {}

wxConnectionBase* IPCServer::OnAcceptConnection(const wxString& topic) {
    if (topic != kIpcTopic)
        return nullptr;
    auto* connection = new IPCConnection;
    if (m_frame) {
        // Queued rather than handled here: the frame reacts after the conversation has ended.
        auto* event = new wxCommandEvent(wxEVT_SHOW_MAIN_FRAME, m_frame->GetId());
        wxQueueEvent(m_frame->GetEventHandler(), event);
    }
    return connection;
}
