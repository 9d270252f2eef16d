/*
 * Runs fades and normalization on a range of a document by way of a temporary file. SaveFragment
 * writes the range out, and Apply hands that file to the IGain made for the document's format
 * kind. Apply then opens the processed file through the registry and swaps it into the edit list
 * in place of the range. Every failure before the swap removes the temporary file and returns a
 * translated message. DetectGainForFragment measures instead of changing: WAV ranges by scanning a
 * saved copy, MP3 ranges from the peak entries of their sources' pre-decoders.
 */
#include "editing/FragmentGain.h"
#include "editing/AudioDocument.h"
#include "editing/DocumentEditing.h"
#include "editing/GainRamp.h"
#include "editing/IGain.h"
#include "editing/SourceRegistry.h"
#include "editing/WAVGain.h"
#include "formats/Mp3Controller.h"
#include "formats/OutputWriter.h"
#include "formats/TempFile.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <filesystem>

std::string FragmentGain::FadeInFragment(AudioDocument* document, int64_t start, int64_t length,
                                         IProgressSink* progress) {
    return Apply(Operation::FadeIn, document, start, length, 0, false, progress);
}

std::string FragmentGain::FadeOutFragment(AudioDocument* document, int64_t start, int64_t length,
                                          IProgressSink* progress) {
    return Apply(Operation::FadeOut, document, start, length, 0, false, progress);
}

std::string FragmentGain::NormalizeFragment(AudioDocument* document, int64_t start, int64_t length,
                                            int gainDb, bool autoDetect, IProgressSink* progress) {
    return Apply(Operation::Normalize, document, start, length, gainDb, autoDetect, progress);
}

std::string FragmentGain::SaveFragment(AudioDocument& document, int64_t start, int64_t length,
                                       IProgressSink* progress) {
    // An empty path means no temporary file could be made, so nothing is written and the empty
    // failure result is returned.
    const std::string path = CreateTempFile("CZG");
    if (path.empty())
        return {};
    if (!m_writer.Save(document, SaveOptions::ForRange(start, length, path), progress)) {
        // A failed save may leave a partial file behind; the error_code overload of remove ignores
        // a failed removal instead of throwing.
        std::error_code error;
        std::filesystem::remove(path, error);
        return {};
    }
    return path;
}

std::string FragmentGain::Apply(Operation operation, AudioDocument* document, int64_t start,
                                int64_t length, int gainDb, bool autoDetect, IProgressSink* progress) {
    // Indexed by the Operation value, so the order here must stay FadeIn, FadeOut, Normalize as in
    // the enum.
    static constexpr const char* kInvalid[] = {N_("Invalid fragment for fade in."), N_("Invalid fragment for fade out."),
                                               N_("Invalid fragment for normalize.")};
    const auto index = static_cast<size_t>(operation);
    // Normalized first so that a leftward selection is checked and saved by its left edge and a
    // positive length.
    const Selection range = Selection::Normalized(start, length);
    start = range.start;
    length = range.length;
    if (!document || start < 0 || length <= 0)
        return Tr(kInvalid[index]);
    const std::string saved = SaveFragment(*document, start, length, progress);
    std::error_code error;
    if (saved.empty() || !std::filesystem::exists(saved, error))
        return Tr("Unable to save fragment.");
    // Each failure branch below calls this so the working copy does not outlive an error; on
    // success the file is kept, because the inserted source reads from it.
    auto discard = [&] { std::filesystem::remove(saved, error); };
    const std::unique_ptr<IGain> gain = CreateGain(document->Info().formatKind, m_prompt);
    if (!gain) {
        discard();
        return Tr("Unsupported file format.");
    }
    std::string text;
    switch (operation) {
    case Operation::FadeIn:
        text = gain->FadeIn(saved, progress);
        break;
    case Operation::FadeOut:
        text = gain->FadeOut(saved, progress);
        break;
    case Operation::Normalize:
        text = gain->ChangeGain(saved, gainDb, autoDetect, progress);
        break;
    }
    // A non-empty text is the gain's own error message, returned as it is.
    if (!text.empty()) {
        discard();
        return text;
    }
    IFormatController* source = m_registry.OpenSource(saved, progress);
    if (!source) {
        discard();
        return operation == Operation::Normalize ? Tr("Error occurred during opening normalized data.")
                                                 : Tr("Error occurred during opening processed data.");
    }
    source->SetTemporary(true);
    UndoGroup group(document->History());
    // Removing before inserting at the same start puts the processed audio exactly where the range
    // was.
    document->RemoveRange(start, length, true);
    document->InsertFragment(start, source, 0, source->GetInfo().duration, true);
    return {};
}

std::optional<int> FragmentGain::DetectGainForFragment(AudioDocument* document, int64_t start, int64_t length) {
    const Selection range = Selection::Normalized(start, length);
    start = range.start;
    length = range.length;
    if (!document || start < 0 || length <= 0)
        return std::nullopt;
    if (document->Info().formatKind == FormatKind::Wav) {
        const std::string saved = SaveFragment(*document, start, length, nullptr);
        if (saved.empty())
            return std::nullopt;
        // The copy is removed whether or not detection succeeded.
        const auto gain = WAVGain().DetectGainForFile(saved);
        std::error_code error;
        std::filesystem::remove(saved, error);
        return gain;
    }
    if (document->Info().formatKind != FormatKind::Mp3)
        return std::nullopt;
    // Both start at 128, the zero level, so each measured fragment can only widen the range.
    int low = 128, high = 128;
    for (const Fragment& fragment : document->ExtractRange(start, length)) {
        auto* mp3 = dynamic_cast<Mp3Controller*>(fragment.source);
        const double msPerFrame = mp3 ? mp3->GetInfo().msPerFrame : 0.0;
        if (!mp3 || fragment.length <= 0 || msPerFrame <= 0)
            continue;
        // Fragment times are in ms, and dividing by the frame duration and truncating gives
        // pre-decoder entry indexes. For example, a start of 1000 ms at 26.12 ms per frame is
        // entry 38, and a length of 500 ms is 19 entries.
        const auto first = static_cast<int64_t>(fragment.start / msPerFrame);
        const auto count = static_cast<int64_t>(fragment.length / msPerFrame);
        const auto [l, h] = mp3->PreDecoder().GetMinMax(first, count);
        if (l < 0 || h < 0)
            continue;  // no entry in the range: no level to take from it
        low = std::min(low, std::clamp(l, 0, 255));
        high = std::max(high, std::clamp(h, 0, 255));
    }
    // For example, with low 64 and high 200 the smaller headroom is min(64, 255-200) = 55, and
    // 20*log10(128/73) rounds to 5 dB.
    return GainForLevelRange(low, high);
}
