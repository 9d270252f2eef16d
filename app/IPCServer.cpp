#include "app/IPCServer.h"

#include "app/AppEvents.h"
#include "app/UserFolders.h"

#include <memory>

wxString IpcEndpoint(const wxString& service) {
    std::string folder = PrivateRuntimeFolder();
    if (folder.empty())
        return {};
    return wxString::FromUTF8(folder + "/cadenzo-") + service;
}

wxConnectionBase* IPCClient::OnMakeConnection() { return new IPCConnection; }

IPCServer::IPCServer(wxWindow* frame) : m_frame(frame) {}

wxConnectionBase* IPCServer::OnAcceptConnection(const wxString& topic) {
    if (topic == kIpcOpenTopic)
        return new IPCOpenConnection(m_frame);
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

bool IPCOpenConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) {
    std::vector<std::string> paths;
    const char* bytes = static_cast<const char*>(data);
    size_t begin = 0;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\0') {
            if (i > begin)
                paths.emplace_back(bytes + begin, i - begin);
            begin = i + 1;
        }
    }
    if (m_frame && !paths.empty()) {
        auto* event = new wxThreadEvent(wxEVT_OPEN_FILES, m_frame->GetId());
        event->SetPayload(paths);
        wxQueueEvent(m_frame->GetEventHandler(), event);
    }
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
        data += '\0';
    }
    const bool sent = connection->Execute(data.data(), data.size(), wxIPC_PRIVATE);
    connection->Disconnect();
    return sent;
}
