#include "editing/SourceRegistry.h"

#include "formats/ControllerFactory.h"
#include "formats/DetectFormat.h"
#include "formats/IFormatController.h"

#include <algorithm>
#include <unistd.h>

SourceRegistry::SourceRegistry(IPromptSink& prompt)
    : m_factory([&prompt](FormatKind kind) { return ::CreateController(kind, prompt); }) {}

SourceRegistry::~SourceRegistry() {
    while (!m_sources.empty())
        Release(m_sources.back().get());
}

IFormatController* SourceRegistry::OpenSource(const std::string& path, IProgressSink* progress) {
    for (const auto& source : m_sources)
        if (source->GetInfo().path == path)
            return source.get();
    return OpenFresh(path, progress);
}

IFormatController* SourceRegistry::OpenFresh(const std::string& path, IProgressSink* progress) {
    std::unique_ptr<IFormatController> source = m_factory(DetectFormat(path));
    if (!source || !source->Open(path, m_preDecoding, progress))
        return nullptr;
    m_sources.push_back(std::move(source));
    return m_sources.back().get();
}

IFormatController* SourceRegistry::CreateController(FormatKind kind) {
    std::unique_ptr<IFormatController> source = m_factory(kind);
    if (!source)
        return nullptr;
    m_sources.push_back(std::move(source));
    return m_sources.back().get();
}

void SourceRegistry::Release(IFormatController* controller) {
    auto it = std::find_if(m_sources.begin(), m_sources.end(),
                           [controller](const auto& s) { return s.get() == controller; });
    if (it == m_sources.end())
        return;
    // Destroy first so the file is closed before it is deleted.
    std::unique_ptr<IFormatController> source = std::move(*it);
    m_sources.erase(it);
    const bool temporary = source->GetInfo().temporary != 0;
    const std::string path = source->GetInfo().path;
    source.reset();
    if (temporary && !path.empty())
        ::unlink(path.c_str());
}

bool SourceRegistry::Contains(const IFormatController* controller) const {
    return std::any_of(m_sources.begin(), m_sources.end(),
                       [controller](const auto& s) { return s.get() == controller; });
}
