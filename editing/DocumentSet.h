#pragma once
// The open documents, in creation order, each paired with its view state (DocumentEditor), with
// the counter that gives each its id. Closing the set releases the documents' sources, so the set
// must go before its SourceRegistry.
#include "editing/AudioDocument.h"
#include "editing/DocumentEditor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IProgressSink;
class SourceRegistry;

class DocumentSet {
public:
    explicit DocumentSet(SourceRegistry& registry) : m_registry(registry) {}
    ~DocumentSet();
    DocumentSet(const DocumentSet&) = delete;
    DocumentSet& operator=(const DocumentSet&) = delete;

    // The open document of a non-empty path, else a new document "Untitled N" (the smallest N no
    // open document is named with) with its editor.
    AudioDocument* Add(const std::string& path);
    // Discards the document's history, releases its sources and destroys it with its editor.
    void Remove(AudioDocument* document);

    size_t Count() const { return m_documents.size(); }
    AudioDocument* At(size_t index) const;
    int IndexOf(const AudioDocument* document) const;
    AudioDocument* FindById(int32_t id) const;
    AudioDocument* FindByPath(const std::string& path) const;
    AudioDocument* FindByName(const std::string& name) const;

private:
    SourceRegistry& m_registry;
    int32_t m_nextId = 1;
    struct Pair {
        std::unique_ptr<AudioDocument> document;
        std::unique_ptr<DocumentEditor> editor;
    };
    std::vector<Pair> m_documents;
};

// Opens a file into a new document with one fragment covering the whole source, named after the
// file; the document of a path already open is returned as it is. None when the file does not
// open (the new document is removed again).
AudioDocument* OpenDocument(DocumentSet& documents, SourceRegistry& registry, const std::string& path,
                            IProgressSink* progress);
