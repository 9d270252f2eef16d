#pragma once
// The application-wide owner of every open source: one format controller per file. Documents only
// refer to sources through their fragments. Each open (or reopen of the same path) counts one user
// and each release ends one; a source whose last user released it is destroyed here, and its file
// is deleted when it was a temporary one (clipboard copies, processed fragments, generated
// silence). So a file open in two documents stays open until both have let it go. A playback
// shares the sources it decodes: a source released meanwhile lives on, file included, until that
// playback lets go too.
#include "formats/AudioFileInfo.h"
#include "formats/IFormatController.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IProgressSink;
class IPromptSink;

class SourceRegistry {
public:
    // Makes an unopened controller for a format kind (none for kinds it does not handle).
    using ControllerFactory = std::function<std::unique_ptr<IFormatController>(FormatKind)>;

    // The program's controllers (WavParser, Mp3Controller), reporting through prompt.
    explicit SourceRegistry(IPromptSink& prompt);
    explicit SourceRegistry(ControllerFactory factory) : m_factory(std::move(factory)) {}
    // Releases every source still open, deleting the temporary files among them.
    ~SourceRegistry();
    SourceRegistry(const SourceRegistry&) = delete;
    SourceRegistry& operator=(const SourceRegistry&) = delete;

    // The controller already open for exactly this path (one more user), else a newly opened one;
    // none when the format is unknown or the file does not open.
    IFormatController* OpenSource(const std::string& path, IProgressSink* progress);
    // Always opens a new controller, even when one for the path is open: used after a file was
    // replaced on disk, while the old controller still reads the replaced data.
    IFormatController* OpenFresh(const std::string& path, IProgressSink* progress);
    // As OpenFresh, but the file is only indexed: its waveform is left for the caller to give it
    // (a file just saved from sources whose waveform is known).
    IFormatController* OpenIndexed(const std::string& path, IProgressSink* progress);
    // A new, unopened controller of the kind (for files still being written); none for kind None.
    IFormatController* CreateController(FormatKind kind);
    // Ends one use of a registered controller; the last one destroys it (deleting its file when
    // it is temporary). Anything else is left alone.
    void Release(IFormatController* controller);

    // Shared ownership of a registered controller, for a user on another thread (a playback); none
    // for anything else. The last owner to let go destroys it and deletes its temporary file.
    std::shared_ptr<IFormatController> Share(const IFormatController* controller) const;

    bool Contains(const IFormatController* controller) const;
    size_t Count() const { return m_sources.size(); }

    // Whether sources opened from now on build their waveform (on by default: the window draws
    // it, silence detection reads it). Batch jobs that never look at it open without.
    void SetPreDecoding(bool preDecoding) { m_preDecoding = preDecoding; }
    bool PreDecoding() const { return m_preDecoding; }

private:
    ControllerFactory m_factory;
    bool m_preDecoding = true;
    struct Entry {
        std::shared_ptr<IFormatController> controller;
        int users = 1;
    };
    IFormatController* Open(const std::string& path, IProgressSink* progress, bool preDecoding);
    IFormatController* Add(std::unique_ptr<IFormatController> controller);
    std::vector<Entry>::const_iterator Find(const IFormatController* controller) const;

    std::vector<Entry> m_sources;
};
