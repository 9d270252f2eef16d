/*
 * Holds an ordered list of fragments, each a span (start and length in ms) of a source controller,
 * and treats their concatenation as the document's timeline, finding any position by summing
 * lengths from the front. Edits split, insert, drop or replace fragments; most end in Changed(),
 * which calls Recompute() to refresh the format fields, duration, byte size and VBR flag from the
 * fragments and marks the document modified. Sources referenced neither by a fragment nor by the
 * undo history are handed back to the registry through ReleaseUnused.
 */
#include "editing/AudioDocument.h"

#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"
#include "formats/Mp3Controller.h"
#include "formats/WavParser.h"

#include <algorithm>
#include <cctype>
#include <utility>

AudioDocument::AudioDocument(SourceRegistry& registry, int32_t id, const std::string& path,
                             const std::string& name)
    : m_registry(registry), m_id(id), m_history(*this) {
    m_info.path = path;
    m_info.name = name;
}

// The name is returned unchanged when the document has a path, no name or no format; otherwise the
// extension is added unless the name already ends with it in any case: "Take" becomes "Take.mp3",
// "Take.MP3" stays.
std::string AudioDocument::ProposedFileName() const {
    const std::string& name = m_info.name;
    if (!m_info.path.empty() || name.empty() || m_info.formatKind == FormatKind::None)
        return name;
    const std::string extension = m_info.formatKind == FormatKind::Wav ? ".wav" : ".mp3";
    // The name must be longer than the extension, so a name that is only ".mp3" still gets one
    // added.
    const bool hasIt = name.size() > extension.size() &&
                       std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return hasIt ? name : name + extension;
}

// A full pass over the fragments on every call; InsertFragment and RemoveRange call it before
// editing.
int64_t AudioDocument::Duration() const {
    int64_t total = 0;
    for (const Fragment& f : m_fragments)
        total += f.length;
    return total;
}

void AudioDocument::InsertFragment(int64_t position, IFormatController* source, int64_t start,
                                   int64_t length, bool record) {
    // Bad input is ignored without recording an undo step.
    if (!source || start < 0 || length < 0)
        return;
    // The undo step is recorded before the fragments change, so it holds the state before the
    // paste.
    if (record)
        m_history.RecordUndo("Paste");
    const Fragment inserted{source, 0, start, length};
    // A negative position or one at or past the end appends; AppendFragment relies on this by
    // passing -1.
    if (position < 0 || position >= Duration()) {
        m_fragments.push_back(inserted);
    } else {
        int64_t at = 0;
        for (size_t i = 0; i < m_fragments.size(); ++i) {
            const Fragment f = m_fragments[i];
            // Fragments ending at or before the position are skipped, with their lengths added to
            // the running start.
            if (position >= at + f.length) {
                at += f.length;
                continue;
            }
            const int64_t head = position - at;
            // A position on a fragment boundary inserts in front of that fragment without
            // splitting anything.
            if (head == 0) {
                m_fragments.insert(m_fragments.begin() + i, inserted);
            } else {
                // A position inside a fragment splits it: a 1000 ms fragment starting at 2000 with
                // an insert at 2300 keeps 300 ms, then the inserted span, then a tail starting 300
                // ms later in its source with 700 ms.
                Fragment tail = f;
                tail.start += head;
                tail.length -= head;
                m_fragments[i].length = head;
                m_fragments.insert(m_fragments.begin() + i + 1, {inserted, tail});
            }
            break;
        }
    }
    // One fragment after the insert means the document was empty before; this path returns without
    // Changed(), so the fields come from the source's copied record and the document is not marked
    // modified here.
    if (m_fragments.size() == 1) {
        // Content in an empty document gives it its format; its own name and path stay. Only the
        // very first content gives it tags: a document emptied and filled again (a level change
        // over all of it, cut all then paste) keeps its own, whatever the new source holds.
        const AudioFileInfo own = m_info;
        m_info = source->CopyInfo();  // a recording's record changes meanwhile on its own thread
        m_info.path = own.path;
        m_info.name = own.name;
        // The document is no longer flagged as temporary once it holds content from a source.
        m_info.temporary = 0;
        // m_heldContent is false only before the first content, so only a refilled document gets
        // its own tags written back over the source's.
        if (m_heldContent)
            CopyTags(own);
        m_heldContent = true;
        return;
    }
    Changed();
}

void AudioDocument::AppendFragment(IFormatController* source, int64_t start, int64_t length, bool record) {
    InsertFragment(-1, source, start, length, record);
}

// A range reaching past the end is clipped by the loop: with fragments covering 0 to 1000 and 1000
// to 3000, removing 1000 ms from 500 keeps the first 500 ms and a 1500 ms tail starting 500 ms
// into the second fragment.
void AudioDocument::RemoveRange(int64_t start, int64_t length, bool record) {
    if (start < 0 || length <= 0 || start >= Duration())
        return;
    if (record)
        m_history.RecordUndo("Remove");
    // The old list is kept so its sources can be checked for release once the new list is in
    // place.
    const std::vector<Fragment> before = m_fragments;
    const int64_t end = start + length;
    std::vector<Fragment> kept;
    int64_t at = 0;
    for (const Fragment& f : m_fragments) {
        const int64_t fEnd = at + f.length;
        if (fEnd <= start || at >= end) {
            kept.push_back(f);
        } else {
            if (at < start)  // head before the range
                kept.push_back(Fragment{f.source, f.reserved, f.start, start - at});
            if (fEnd > end)  // tail after the range
                kept.push_back(Fragment{f.source, f.reserved, f.start + (end - at), fEnd - end});
        }
        at = fEnd;
    }
    // Dropping empty spans also removes any zero-length fragment that was already in the list.
    std::erase_if(kept, [](const Fragment& f) { return f.length == 0; });
    m_fragments = std::move(kept);
    // Only a removal without an undo step releases sources here.
    if (!record)
        ReleaseUnused(before);
    Changed();
}

// Removes one whole fragment without an undo step and releases its source when nothing else uses
// it.
void AudioDocument::RemoveFragmentAt(size_t index) {
    if (index >= m_fragments.size())
        return;
    const Fragment removed = m_fragments[index];
    m_fragments.erase(m_fragments.begin() + index);
    ReleaseUnused({removed});
    Changed();
}

// Returns copies of the parts of fragments that overlap the range, clipped to it; a range past the
// end gives only what exists, and an invalid one gives nothing.
std::vector<Fragment> AudioDocument::ExtractRange(int64_t start, int64_t length) const {
    std::vector<Fragment> out;
    if (start < 0 || length <= 0)
        return out;
    const int64_t end = start + length;
    int64_t at = 0;
    for (const Fragment& f : m_fragments) {
        const int64_t fEnd = at + f.length;
        const int64_t from = std::max(at, start), to = std::min(fEnd, end);
        if (from < to)
            out.push_back(Fragment{f.source, f.reserved, f.start + (from - at), to - from});
        at = fEnd;
        // Fragments after the range's end are not visited.
        if (at >= end)
            break;
    }
    return out;
}

void AudioDocument::Clear(bool release) {
    // The list is cleared after the move, since a moved-from vector's state is not guaranteed
    // empty.
    std::vector<Fragment> before = std::move(m_fragments);
    m_fragments.clear();
    if (release)
        ReleaseUnused(before);
    // Recompute and not Changed: the document is not marked modified, its format fields stay, and
    // duration and size become 0.
    Recompute();
}

// The old fragments' sources are not released here.
void AudioDocument::ReplaceFragments(std::vector<Fragment> fragments) {
    m_fragments = std::move(fragments);
    Changed();
}

// Each source appears once, in the order of its first fragment.
std::vector<IFormatController*> AudioDocument::Sources() const {
    std::vector<IFormatController*> sources;
    for (const Fragment& f : m_fragments)
        if (std::find(sources.begin(), sources.end(), f.source) == sources.end())
            sources.push_back(f.source);
    return sources;
}

void AudioDocument::CopyTags(const AudioFileInfo& from) {
    m_info.title = from.title;
    m_info.artist = from.artist;
    m_info.album = from.album;
    m_info.comment = from.comment;
    m_info.genre = from.genre;
    m_info.genreV1 = from.genreV1;
    m_info.track = from.track;
    m_info.year = from.year;
    m_info.partOfSet = from.partOfSet;
    m_info.bpm = from.bpm;
    m_info.composer = from.composer;
    m_info.publisher = from.publisher;
    m_info.copyrightMessage = from.copyrightMessage;
    m_info.url = from.url;
}

// For MP3, ms positions become frame indexes through msPerFrame, the last one clamped to the final
// frame, and the size is the distance between the two frames' offsets: with 26 ms frames, a 1000
// ms span from 0 gives FrameOffset(38) - FrameOffset(0). WAV uses the parser's byte range; any
// unknown value gives 0.
uint64_t AudioDocument::FragmentByteSize(const Fragment& fragment) {
    if (!fragment.source)
        return 0;
    const AudioFileInfo& info = fragment.source->GetInfo();
    if (info.formatKind == FormatKind::Mp3) {
        auto* mp3 = dynamic_cast<Mp3Controller*>(fragment.source);
        if (!mp3 || info.msPerFrame <= 0.0 || mp3->FrameCount() == 0)
            return 0;
        const int64_t first = static_cast<int64_t>(fragment.start / info.msPerFrame);
        const int64_t last = std::min<int64_t>(
            static_cast<int64_t>((fragment.start + fragment.length) / info.msPerFrame),
            static_cast<int64_t>(mp3->FrameCount()) - 1);
        const int64_t from = mp3->FrameOffset(first), to = mp3->FrameOffset(last);
        if (from < 0 || to < 0 || last < first || to < from)
            return 0;
        return static_cast<uint64_t>(to - from);
    }
    if (auto* wav = dynamic_cast<WavParser*>(fragment.source)) {
        const auto range = wav->RangeFor(fragment.start, fragment.length);
        return range ? range->length : 0;
    }
    return 0;
}

// Each fragment is compared with the first one; an empty document counts as all the same kind.
bool AudioDocument::AllSameKind() const {
    return std::all_of(m_fragments.begin(), m_fragments.end(), [this](const Fragment& f) {
        return f.source->GetInfo().formatKind == m_fragments.front().source->GetInfo().formatKind;
    });
}

// MP3 output takes the document's own record as it is. WAV output needs every source to be a
// WavParser and takes the widest channels, rate and bit depth among them: mono 44100 Hz 16 bit
// with stereo 48000 Hz 16 bit gives stereo 48000 Hz 16 bit.
bool AudioDocument::OutputFormat(AudioFileInfo& out) const {
    if (!AllSameKind())
        return false;
    if (m_info.formatKind == FormatKind::Mp3) {
        out = m_info;
        return true;
    }
    if (m_info.formatKind != FormatKind::Wav)
        return false;
    const std::vector<IFormatController*> sources = Sources();
    for (IFormatController* source : sources)
        if (!dynamic_cast<WavParser*>(source))
            return false;
    // An empty document has no sources and so no output format.
    if (sources.empty())
        return false;
    out = sources.front()->GetInfo();
    for (IFormatController* source : sources) {
        const AudioFileInfo& info = source->GetInfo();
        out.channels = std::max(out.channels, info.channels);
        out.sampleRate = std::max(out.sampleRate, info.sampleRate);
        out.bitsPerSample = std::max(out.bitsPerSample, info.bitsPerSample);
    }
    return true;
}

// Points are shared out by each fragment's share of the range, and the last overlapping fragment
// takes the remainder so the total reaches pointCount: 100 points over 0 to 1000 with fragments
// ending at 400 and 1000 give 40, then 100 minus what the first really produced. The result is
// that of the last source call.
bool AudioDocument::GetPeaks(int64_t start, int64_t end, std::vector<PeakEntry>& out,
                             int64_t pointCount, double msPerPoint) {
    if (start < 0 || end < 0 || end <= start)
        return false;
    bool result = false;
    int64_t produced = 0;
    int64_t at = 0;
    // A first pass finds the last fragment overlapping the range, which is the one that takes the
    // remainder.
    const Fragment* lastPart = nullptr;
    for (const Fragment& f : m_fragments) {
        const int64_t fEnd = at + f.length;
        if (fEnd > start && at < end)
            lastPart = &f;
        at = fEnd;
    }
    at = 0;
    for (const Fragment& f : m_fragments) {
        const int64_t fEnd = at + f.length;
        const int64_t from = std::max(at, start), to = std::min(fEnd, end);
        if (from < to) {
            const int64_t points = &f == lastPart ? pointCount - produced
                                                  : pointCount * (to - from) / (end - start);
            const size_t before = out.size();
            result = f.source->GetPeaks(f.start + (from - at), f.start + (to - at), out, points,
                                        msPerPoint);
            // Counts the entries actually appended, which may differ from the number asked for.
            produced += static_cast<int64_t>(out.size() - before);
            if (&f == lastPart)
                break;
        }
        at = fEnd;
    }
    return result;
}

// Each source is checked once; it is released only when no fragment in the current list and
// nothing in the undo history uses it.
void AudioDocument::ReleaseUnused(const std::vector<Fragment>& candidates) {
    std::vector<IFormatController*> released;
    for (const Fragment& c : candidates) {
        if (!c.source || std::find(released.begin(), released.end(), c.source) != released.end())
            continue;
        const bool inList = std::any_of(m_fragments.begin(), m_fragments.end(),
                                        [&c](const Fragment& f) { return f.source == c.source; });
        if (inList || m_history.Uses(c.source))
            continue;
        released.push_back(c.source);
        m_registry.Release(c.source);
    }
}

void AudioDocument::Changed() {
    Recompute();
    m_modified = true;
}

// The format fields follow the first fragment only; an empty document keeps its previous ones.
void AudioDocument::Recompute() {
    if (!m_fragments.empty()) {
        // A copy: a recording's record is filled in on the recorder's thread while it grows.
        const AudioFileInfo first = m_fragments.front().source->CopyInfo();
        m_info.channels = first.channels;
        m_info.channelModeText = first.channelModeText;
        m_info.formatKind = first.formatKind;
        m_info.layer = first.layer;
        m_info.versionText = first.versionText;
        m_info.versionCode = first.versionCode;
        m_info.sampleRate = first.sampleRate;
        m_info.bitrate = first.bitrate;
    }
    m_info.duration = static_cast<uint32_t>(Duration());
    uint64_t size = 0;
    uint32_t vbr = 0;
    for (const Fragment& f : m_fragments) {
        size += FragmentByteSize(f);
        // The VBR flag is set when any fragment's source has a VBR header.
        if (f.source->GetInfo().vbrHeader)
            vbr = 1;
    }
    m_info.size = size;
    m_info.vbrHeader = vbr;
}
