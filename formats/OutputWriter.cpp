#include "formats/OutputWriter.h"

#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"
#include "formats/IProgressSink.h"
#include "formats/IPromptSink.h"
#include "formats/Mp3Controller.h"
#include "formats/Id3Tags.h"
#include "formats/MpegTables.h"
#include "formats/ReservoirRepacker.h"
#include "formats/SeamlessPlan.h"
#include "formats/TempFile.h"
#include "formats/VbrHeaderFrame.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kCreateFailed =
    N_("Unable to create file. Perhaps not enough free space or you do not have sufficient permissions.");
const char* const kLeadInFailed =
    N_("Error writing data to the file. Perhaps not enough free space or you do not have sufficient "
    "permissions.");
const char* const kNoResultFormat = N_("Unable to get result file info.");
const char* const kWriteFailed =
    N_("Error occurred during file saving. Perhaps not enough free space or you do not have sufficient "
    "permissions.");
const char* const kHeaderFailed = N_("Error occurred during header creation.");
const char* const kRewriteFailed = N_("Unable to rewrite file: %s.");
const char* const kReopenFailed = N_("Error occurred during opening saved data.");
const char* const kInvalidRange = N_("Invalid fragment for saving.");

constexpr size_t kWavHeaderSize = 44;

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The canonical PCM header for data filling a file of `fileLength` bytes; false when the sizes do
// not fit the format's 32-bit fields.
bool MakeWavHeader(const AudioFileInfo& format, uint64_t fileLength, std::array<uint8_t, kWavHeaderSize>& h) {
    if (fileLength < kWavHeaderSize || fileLength - 8 > UINT32_MAX)
        return false;
    h.fill(0);
    std::copy_n("RIFF", 4, h.begin());
    PutLittleEndian(&h[4], static_cast<uint32_t>(fileLength - 8), 4);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    PutLittleEndian(&h[16], 16, 4);
    PutLittleEndian(&h[20], 1, 2);
    PutLittleEndian(&h[22], format.channels, 2);
    PutLittleEndian(&h[24], static_cast<uint32_t>(format.sampleRate), 4);
    PutLittleEndian(&h[28], format.channels * static_cast<uint32_t>(format.sampleRate) * format.bitsPerSample / 8, 4);
    PutLittleEndian(&h[32], format.channels * format.bitsPerSample / 8u, 2);
    PutLittleEndian(&h[34], format.bitsPerSample, 2);
    std::copy_n("data", 4, h.begin() + 36);
    PutLittleEndian(&h[40], static_cast<uint32_t>(fileLength - kWavHeaderSize), 4);
    return true;
}

// The frames WriteRange copies for a fragment: frames [first, end) of the source, where a start
// past the last frame falls back to the last frame and an end past it stops after it.
bool PlanSpan(const Fragment& fragment, VbrSpan& span) {
    auto* mp3 = dynamic_cast<Mp3Controller*>(fragment.source);
    if (!mp3)
        return false;
    const auto [first, end] = mp3->FramesOf(fragment.start, fragment.length);
    span = VbrSpan{mp3, first, end - first, 0};
    return first >= 0;
}

// MP3 output starts with a header frame when a source had a "Xing" frame or recorded its
// encoder's gap in an "Info" frame.
bool NeedsHeaderFrame(const std::vector<Fragment>& fragments) {
    return std::any_of(fragments.begin(), fragments.end(), [](const Fragment& f) {
        auto* mp3 = dynamic_cast<Mp3Controller*>(f.source);
        return mp3 && (mp3->GetInfo().vbrHeader || (mp3->Scanner().HeaderFrame() && mp3->Scanner().HeaderFrame()->encoder));
    });
}

// The header frame for the spans: in the format of the first audio frame, "Xing" when a source
// was variable bitrate, and with the encoder's fields of the first source that has them.
bool PlanHeaderFrame(const std::vector<VbrSpan>& spans, HeaderFrameSpec& spec) {
    if (spans.empty() || spans.front().source->ReadBytes(spec.audioHeader, 4, spans.front().source->FrameOffset(spans.front().firstFrame)) != 4)
        return false;
    spec.xing = false;
    for (const VbrSpan& span : spans) {
        const auto& own = span.source->Scanner().HeaderFrame();
        spec.xing = spec.xing || span.source->GetInfo().vbrHeader;
        if (!spec.encoder && own && own->encoder)
            spec.encoder = own->encoder;
    }
    spec.audioBitrate = !spec.xing;
    return true;
}

// The encoder's gap that is true for this output: the source's delay when the output starts at
// its first frame, its padding when the output ends at its last; frames seamless cuts put in front
// of the first fragment or behind the last one are declared as delay and padding.
void DeclareGap(const std::vector<VbrSpan>& spans, int64_t leadFrames, int64_t tailFrames, HeaderFrameSpec& spec) {
    if (!spec.encoder)
        return;
    const VbrSpan& first = spans.front();
    const VbrSpan& last = spans.back();
    const auto& firstOwn = first.source->Scanner().HeaderFrame();
    const auto& lastOwn = last.source->Scanner().HeaderFrame();
    const bool fromStart = first.firstFrame == 0 && firstOwn && firstOwn->encoder;
    const bool toEnd = last.firstFrame + last.frames >= static_cast<int64_t>(last.source->FrameCount()) &&
                       lastOwn && lastOwn->encoder;
    const int samples = mpeg::SamplesPerFrame(mpeg::Header::FromBytes(spec.audioHeader).Version(), 3);
    spec.encoder->SetGap(static_cast<int>((fromStart ? firstOwn->encoder->Delay() : 0) + leadFrames * samples),
                         static_cast<int>((toEnd ? lastOwn->encoder->Padding() : 0) + tailFrames * samples));
}

// New files get the permissions an ordinary create would give; a replaced file keeps its own.
void SetFinalMode(const std::string& path, const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        ::chmod(path.c_str(), st.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path.c_str(), 0666 & ~mask);
}

std::string Format(const char* pattern, const std::string& text) {
    std::vector<char> buffer(std::snprintf(nullptr, 0, pattern, text.c_str()) + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, text.c_str());
    return buffer.data();
}

// Whether any fragment's sound comes from a temporary file of the program.
bool HoldsTemporarySound(AudioDocument& document) {
    const std::vector<Fragment> fragments = document.Fragments();
    return std::any_of(fragments.begin(), fragments.end(),
                       [](const Fragment& f) { return f.source && f.source->GetInfo().temporary; });
}

}  // namespace

bool OutputWriter::Save(AudioDocument& document, const SaveOptions& options, IProgressSink* progress) {
    if (options.path.empty())
        return WriteDocument(document, options.writeTags, options.replaceAndReopen,
                             options.releaseSources, progress);
    // A range always goes to a file of its own; one that holds nothing of the document is refused,
    // never taken for the whole document.
    if (options.rangeStart < 0 || options.rangeLength <= 0 || options.rangeStart >= document.Duration()) {
        m_prompt.ShowError(Tr(kInvalidRange));
        return false;
    }
    // The range goes through a document of its own that is not one of the open documents, so a
    // path that happens to be open elsewhere never has that document's content touched.
    AudioDocument part(m_registry, 0, options.path, {});
    for (const Fragment& f : document.ExtractRange(options.rangeStart, options.rangeLength))
        part.AppendFragment(f.source, f.start, f.length, false);
    part.CopyTags(options.tags ? *options.tags : document.Info());
    const bool ok = WriteDocument(part, options.writeTags, options.replaceAndReopen,
                                  options.releaseSources, progress);
    part.Clear(false);
    return ok;
}

bool OutputWriter::WriteDocument(AudioDocument& document, bool writeTags, bool replaceAndReopen,
                                 bool releaseSources, IProgressSink* progress) {
    m_output.Close();
    m_outputPath.clear();
    const std::string target = document.Info().path;
    if (target.empty()) {
        ReportError(Tr(kCreateFailed));
        return false;
    }
    const std::string folder = std::filesystem::path(target).parent_path().string();
    std::error_code error;
    int fd = -1;
    m_outputPath = CreateTempFileIn(folder, "CZS", &fd);
    if (m_outputPath.empty()) {
        ReportError(Tr(kCreateFailed));
        return false;
    }
    m_output.Adopt(fd, m_outputPath);
    // What is written is made durable before it takes the target's name when it replaces a file
    // or holds sound that lives only in temporary files (deleted once the document lets them go);
    // writing back as it grows keeps that wait short. A new file made from files that stay, a
    // part or a join, is left to the system's own write-back as any copy is: should the machine
    // fail before that, the sources still hold everything.
    const bool durable = std::filesystem::exists(target, error) || HoldsTemporarySound(document);
    if (durable)
        m_output.StartWritebackEvery(8 << 20);
    if (!WriteContent(document, writeTags, progress))
        return false;
    SetFinalMode(m_outputPath, target);
    if ((durable && !m_output.Sync()) || !m_output.Close()) {
        ReportError(Tr(kWriteFailed));
        return false;
    }
    if (!Publish(document, replaceAndReopen, releaseSources, progress))
        return false;
    document.SetModified(false);
    return true;
}

bool OutputWriter::WriteContent(AudioDocument& document, bool writeTags, IProgressSink* progress) {
    const FormatKind kind = document.Info().formatKind;
    const std::vector<Fragment> fragments = document.Fragments();
    m_written.clear();
    RenderedId3Tags tags;
    if (writeTags && kind == FormatKind::Mp3)
        tags = RenderId3Tags(document.Info());
    if (!m_output.Write(tags.id3v2.data(), tags.id3v2.size())) {
        ReportError(Tr(kLeadInFailed));
        return false;
    }
    const uint64_t audioStart = m_output.Position();

    // Seamless cuts apply to the files the user gets (written with tags), never to the program's
    // own temporary copies, whose frames must stay exactly the range asked for.
    bool header = kind == FormatKind::Mp3 && NeedsHeaderFrame(fragments);
    bool seamless = m_seamlessCuts && writeTags && kind == FormatKind::Mp3;
    std::vector<VbrSpan> spans(header || seamless ? fragments.size() : 0);
    for (size_t i = 0; i < spans.size(); ++i) {
        if (!PlanSpan(fragments[i], spans[i])) {
            if (header) {
                ReportError(Tr(kLeadInFailed));
                return false;
            }
            seamless = false;
            spans.clear();
        }
    }
    HeaderFrameSpec headerSpec;
    if (header && !PlanHeaderFrame(spans, headerSpec)) {
        ReportError(Tr(kLeadInFailed));
        return false;
    }
    SeamlessPlan plan;
    if (seamless) {
        plan = PlanSeamless(spans, header && headerSpec.encoder);
        // A stream whose frames must change bitrate says so in a "Xing" header frame, also where
        // its source had none.
        if (plan.grows && !header) {
            header = PlanHeaderFrame(spans, headerSpec);
            if (!header) {
                ReportError(Tr(kLeadInFailed));
                return false;
            }
        }
        headerSpec.xing = headerSpec.xing || plan.grows;
    }
    if (kind == FormatKind::Wav) {
        const std::array<uint8_t, kWavHeaderSize> zeros{};
        if (!m_output.Write(zeros.data(), zeros.size())) {
            ReportError(Tr(kLeadInFailed));
            return false;
        }
    } else if (header) {
        // Room for the header frame; it is filled in once the sizes of the written frames are known.
        const std::vector<uint8_t> room(HeaderFrameSize(headerSpec));
        if (!m_output.Write(room.data(), room.size())) {
            ReportError(Tr(kLeadInFailed));
            return false;
        }
    }

    AudioFileInfo target;
    if (!document.OutputFormat(target)) {
        ReportError(Tr(kNoResultFormat));
        return false;
    }

    const std::vector<VbrSpan> fragmentSpans = spans;
    if (seamless) {
        // The header frame then describes the frames as written.
        spans.clear();
        for (const FrameRun& run : plan.runs) {
            const int64_t base = progress ? progress->GetValue() / 100 * 100 : 0;
            int64_t resume = run.first;
            if (run.carrierBytes > 0) {
                const uint64_t before = m_output.Position();
                if (!run.source->WriteCarrierFrame(run.first, run.carrierBytes, m_output)) {
                    ReportError(Tr(kWriteFailed));
                    return false;
                }
                spans.push_back({run.source, run.first, 1, m_output.Position() - before});
                m_written.push_back({nullptr, 0, 1});
            } else if (run.repack) {
                const RepackedRun repacked =
                    WriteRepacked(*run.source, run.first, run.end, run.source->GetInfo().vbrHeader, m_output, progress);
                if (!repacked.ok) {
                    ReportError(Tr(kWriteFailed));
                    return false;
                }
                spans.insert(spans.end(), repacked.spans.begin(), repacked.spans.end());
                resume = repacked.resume;
                headerSpec.xing = headerSpec.xing || repacked.grew;
                // Repacked frames sound as their source frames; a carrier in front of the frame
                // the format could not hold is a frame of its own.
                const int64_t repackedEnd = repacked.carrierAt >= 0 ? repacked.carrierAt : resume;
                m_written.push_back({run.source, run.first, repackedEnd});
                if (repacked.carrierAt >= 0)
                    m_written.push_back({nullptr, 0, 1});
            }
            const uint64_t before = m_output.Position();
            if ((resume < run.end && !run.source->WriteFrames(resume, run.end, m_output, progress)) || m_output.Failed()) {
                ReportError(Tr(kWriteFailed));
                return false;
            }
            if (resume < run.end) {
                spans.push_back({run.source, resume, run.end - resume, m_output.Position() - before});
                m_written.push_back({run.source, resume, run.end});
            }
            if (progress)
                progress->SetValue(base + 100);
        }
    } else {
        for (size_t i = 0; i < fragments.size(); ++i) {
            const Fragment& f = fragments[i];
            const int64_t base = progress ? progress->GetValue() / 100 * 100 : 0;
            const uint64_t before = m_output.Position();
            if (!f.source || !f.source->WriteRange(f.start, f.length, m_output, target, progress) ||
                m_output.Failed()) {
                ReportError(Tr(kWriteFailed));
                return false;
            }
            if (!spans.empty())
                spans[i].bytes = m_output.Position() - before;
            if (auto* mp3 = dynamic_cast<Mp3Controller*>(f.source)) {
                const auto [first, end] = mp3->FramesOf(f.start, f.length);
                m_written.push_back({mp3, first, end});
            }
            if (progress)
                progress->SetValue(base + 100);
        }
    }

    if (header) {
        DeclareGap(fragmentSpans, plan.leadFrames, plan.tailFrames, headerSpec);
        const std::vector<uint8_t> frame = MakeHeaderFrame(headerSpec, spans);
        if (!m_output.WriteAt(frame.data(), frame.size(), audioStart)) {
            ReportError(Tr(kLeadInFailed));
            return false;
        }
    }
    if (!m_output.Write(tags.id3v1.data(), tags.id3v1.size())) {
        ReportError(Tr(kWriteFailed));
        return false;
    }
    if (kind == FormatKind::Wav) {
        std::array<uint8_t, kWavHeaderSize> header;
        if (!MakeWavHeader(target, m_output.Position(), header) ||
            !m_output.WriteAt(header.data(), header.size(), 0)) {
            ReportError(Tr(kHeaderFailed));
            return false;
        }
    }
    return true;
}

bool OutputWriter::Publish(AudioDocument& document, bool replaceAndReopen, bool releaseSources,
                           IProgressSink* progress) {
    const std::string target = document.Info().path;
    // The old file's data stays readable through the sources that still have it open, so the
    // document keeps working whatever happens after the rename.
    if (::rename(m_outputPath.c_str(), target.c_str()) != 0) {
        ReportError(Format(Tr(kRewriteFailed), target));
        return false;
    }
    m_outputPath.clear();
    if (!replaceAndReopen)
        return true;
    IFormatController* saved = OpenSaved(target, progress);
    if (!saved) {
        ReportError(Tr(kReopenFailed));
        return false;
    }
    document.History().ClearAll();
    document.Clear(releaseSources);
    document.InsertFragment(0, saved, 0, saved->GetInfo().duration, false);
    // The document now is its saved file, tags as the file holds them.
    document.CopyTags(saved->GetInfo());
    return true;
}

IFormatController* OutputWriter::OpenSaved(const std::string& path, IProgressSink* progress) {
    if (m_written.empty() || !m_registry.PreDecoding())
        return m_registry.OpenFresh(path, progress);
    IFormatController* indexed = m_registry.OpenIndexed(path, progress);
    auto* mp3 = dynamic_cast<Mp3Controller*>(indexed);
    if (mp3) {
        if (auto table = CarryPeaks(m_written, *mp3)) {
            mp3->PreDecoder().AppendEntries(*table);
            return mp3;
        }
    }
    // Frames the sources have no waveform for, or a file that does not read back as written:
    // opened as any file is.
    if (indexed)
        m_registry.Release(indexed);
    return m_registry.OpenFresh(path, progress);
}

void OutputWriter::ReportError(const std::string& message) {
    if (!message.empty())
        m_prompt.ShowError(message);
    m_output.Close();
    if (!m_outputPath.empty())
        ::unlink(m_outputPath.c_str());
    m_outputPath.clear();
}
