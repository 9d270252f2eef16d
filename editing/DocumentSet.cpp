/*
 * Owns the open documents together with their DocumentEditors, and adds, finds and removes them.
 * Add creates a document with the next id and a free "Untitled N" name, then wires its editor back
 * into it. OpenDocument builds on Add: it opens the source through the registry, inserts it as one
 * fragment, and undoes the Add when the open fails. Remove, also used by the destructor, clears
 * the document's history and sources before destroying it.
 */
#include "editing/DocumentSet.h"

#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"

#include <filesystem>

DocumentSet::~DocumentSet() {
    // Removing from the back erases the last element each time, so no other entries move.
    while (!m_documents.empty())
        Remove(m_documents.back().document.get());
}

AudioDocument* DocumentSet::Add(const std::string& path) {
    // FindByPath returns null for an empty path, so each Add without a path makes a new document.
    if (AudioDocument* open = FindByPath(path))
        return open;
    std::string name;
    // With "Untitled 1" and "Untitled 3" open, the new name is "Untitled 2".
    for (int n = 1;; ++n) {
        name = "Untitled " + std::to_string(n);
        if (!FindByName(name))
            break;
    }
    Pair pair;
    // Ids count up from 1 and are not given out again after a Remove.
    pair.document = std::make_unique<AudioDocument>(m_registry, m_nextId++, path, name);
    pair.editor = std::make_unique<DocumentEditor>(*pair.document);
    pair.document->SetEditor(pair.editor.get());
    m_documents.push_back(std::move(pair));
    return m_documents.back().document.get();
}

void DocumentSet::Remove(AudioDocument* document) {
    const int index = IndexOf(document);
    if (index < 0)
        return;
    // The history is cleared before Clear(true) releases the sources.
    document->History().ClearAll();
    document->Clear(true);
    // The editor, which refers to the document, goes first; the erase then destroys the document.
    m_documents[index].editor.reset();
    m_documents.erase(m_documents.begin() + index);
}

AudioDocument* DocumentSet::At(size_t index) const {
    return index < m_documents.size() ? m_documents[index].document.get() : nullptr;
}

int DocumentSet::IndexOf(const AudioDocument* document) const {
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].document.get() == document)
            return static_cast<int>(i);
    return -1;
}

AudioDocument* DocumentSet::FindById(int32_t id) const {
    for (const auto& d : m_documents)
        if (d.document->Id() == id)
            return d.document.get();
    return nullptr;
}

AudioDocument* DocumentSet::FindByPath(const std::string& path) const {
    if (path.empty())
        return nullptr;
    for (const auto& d : m_documents)
        if (d.document->Info().path == path)
            return d.document.get();
    return nullptr;
}

AudioDocument* DocumentSet::FindByName(const std::string& name) const {
    for (const auto& d : m_documents)
        if (d.document->Info().name == name)
            return d.document.get();
    return nullptr;
}

AudioDocument* OpenDocument(DocumentSet& documents, SourceRegistry& registry, const std::string& path,
                            IProgressSink* progress) {
    // A path already open returns its document without opening the source again.
    if (AudioDocument* open = documents.FindByPath(path))
        return open;
    AudioDocument* document = documents.Add(path);
    IFormatController* source = registry.OpenSource(path, progress);
    if (!source) {
        documents.Remove(document);
        return nullptr;
    }
    // The whole source becomes the only fragment, and the name becomes the file name, such as
    // "song.mp3" for "dir/song.mp3".
    document->InsertFragment(0, source, 0, source->GetInfo().duration, false);
    document->SetName(std::filesystem::path(path).filename().string());
    return document;
}
