/*
 * Keeps one shared-ownership entry per opened controller, with a count of users. Opening a path
 * already held adds a user, while OpenFresh, OpenIndexed and CreateController always add a new
 * entry. Release removes the entry when its count reaches zero. The controller itself is destroyed
 * only when the last shared_ptr goes, which may be a playback's copy from Share. Destruction runs
 * DestroyController, which deletes a temporary file after the controller closes it. The returned
 * raw pointers stay valid while entries move in the vector, because each controller lives on the
 * heap.
 */
#include "editing/SourceRegistry.h"

#include "formats/ControllerFactory.h"
#include "formats/DetectFormat.h"
#include "formats/IFormatController.h"

#include <algorithm>
#include <string>
#include <unistd.h>

SourceRegistry::SourceRegistry(IPromptSink& prompt)
    : m_factory([&prompt](FormatKind kind) { return ::CreateController(kind, prompt); }) {}

namespace {

// Destroys a controller first, so its file is closed before it is deleted when temporary.
void DestroyController(IFormatController* controller) {
    // The info is read before the delete because the controller is gone afterwards.
    const bool temporary = controller->GetInfo().temporary != 0;
    const std::string path = controller->GetInfo().path;
    delete controller;
    if (temporary && !path.empty())
        ::unlink(path.c_str());
}

}  // namespace

SourceRegistry::~SourceRegistry() {
    // Newest first, as they were opened in the other order.
    while (!m_sources.empty())
        m_sources.pop_back();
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
    // A controller that fails to open is freed by its unique_ptr. It never reaches
    // DestroyController, so no file is unlinked.
    if (!source || !source->Open(path, preDecoding, progress))
        return nullptr;
    return Add(std::move(source));
}

IFormatController* SourceRegistry::CreateController(FormatKind kind) {
    std::unique_ptr<IFormatController> source = m_factory(kind);
    return source ? Add(std::move(source)) : nullptr;
}

IFormatController* SourceRegistry::Add(std::unique_ptr<IFormatController> controller) {
    // The custom deleter travels with the shared_ptr, so every copy made by Share also closes and
    // unlinks the controller when it is the last owner.
    m_sources.push_back(Entry{std::shared_ptr<IFormatController>(controller.release(), DestroyController), 1});
    return m_sources.back().controller.get();
}

std::vector<SourceRegistry::Entry>::const_iterator SourceRegistry::Find(const IFormatController* controller) const {
    return std::find_if(m_sources.begin(), m_sources.end(),
                        [controller](const Entry& e) { return e.controller.get() == controller; });
}

void SourceRegistry::Release(IFormatController* controller) {
    const auto found = Find(controller);
    if (found == m_sources.cend())
        return;
    // Turns the const iterator from Find into a mutable one at the same offset.
    const auto it = m_sources.begin() + (found - m_sources.cbegin());
    // The users count comes from opens only: copies made by Share do not add to it.
    if (--it->users == 0)
        m_sources.erase(it);
}

std::shared_ptr<IFormatController> SourceRegistry::Share(const IFormatController* controller) const {
    const auto it = Find(controller);
    return it == m_sources.end() ? nullptr : it->controller;
}

bool SourceRegistry::Contains(const IFormatController* controller) const { return Find(controller) != m_sources.end(); }
