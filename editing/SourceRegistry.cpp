#include "editing/SourceRegistry.h"

#include "formats/ControllerFactory.h"
#include "formats/DetectFormat.h"
#include "formats/IFormatController.h"

#include <algorithm>
#include <unistd.h>

SourceRegistry::SourceRegistry(IPromptSink& prompt)
    : m_factory([&prompt](FormatKind kind) { return ::CreateController(kind, prompt); }) {}

SourceRegistry::~SourceRegistry() {
    while (!m_sources.empty()) {
        Entry entry = std::move(m_sources.back());
        m_sources.pop_back();
        Destroy(std::move(entry));
    }
}

IFormatController* SourceRegistry::OpenSource(const std::string& path, IProgressSink* progress) {
    for (Entry& entry : m_sources)
        if (entry.controller->GetInfo().path == path) {
            ++entry.users;
            return entry.controller.get();
        }
    return OpenFresh(path, progress);
}

IFormatController* SourceRegistry::OpenFresh(const std::string& path, IProgressSink* progress) {
    return Open(path, progress, m_preDecoding);
}

IFormatController* SourceRegistry::OpenIndexed(const std::string& path, IProgressSink* progress) {
    return Open(path, progress, false);
}

IFormatController* SourceRegistry::Open(const std::string& path, IProgressSink* progress, bool preDecoding) {
    std::unique_ptr<IFormatController> source = m_factory(DetectFormat(path));
    if (!source || !source->Open(path, preDecoding, progress))
        return nullptr;
    return Add(std::move(source));
}

IFormatController* SourceRegistry::CreateController(FormatKind kind) {
    std::unique_ptr<IFormatController> source = m_factory(kind);
    return source ? Add(std::move(source)) : nullptr;
}

IFormatController* SourceRegistry::Add(std::unique_ptr<IFormatController> controller) {
    m_sources.push_back(Entry{std::move(controller), 1});
    return m_sources.back().controller.get();
}

void SourceRegistry::Release(IFormatController* controller) {
    auto it = std::find_if(m_sources.begin(), m_sources.end(),
                           [controller](const Entry& e) { return e.controller.get() == controller; });
    if (it == m_sources.end() || --it->users > 0)
        return;
    Entry entry = std::move(*it);
    m_sources.erase(it);
    Destroy(std::move(entry));
}

void SourceRegistry::Destroy(Entry entry) {
    // Destroy first so the file is closed before it is deleted.
    const bool temporary = entry.controller->GetInfo().temporary != 0;
    const std::string path = entry.controller->GetInfo().path;
    entry.controller.reset();
    if (temporary && !path.empty())
        ::unlink(path.c_str());
}

bool SourceRegistry::Contains(const IFormatController* controller) const {
    return std::any_of(m_sources.begin(), m_sources.end(),
                       [controller](const Entry& e) { return e.controller.get() == controller; });
}
