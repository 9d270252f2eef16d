#pragma once
// Fades and gain on a range of a document: the range is written to a "CZG" temporary file, the
// file is processed by the gain of the document's format, and the range in the edit list is
// replaced by it as one undo step. Ranges are selections (a negative length reaches leftwards).
// Each operation returns the message to show (empty on success); on failure the document is
// unchanged.
#include <cstdint>
#include <optional>
#include <string>

class AudioDocument;
class IGain;
class IProgressSink;
class IPromptSink;
class OutputWriter;
class SourceRegistry;

class FragmentGain {
public:
    FragmentGain(SourceRegistry& registry, OutputWriter& writer, IPromptSink& prompt)
        : m_registry(registry), m_writer(writer), m_prompt(prompt) {}

    std::string FadeInFragment(AudioDocument* document, int64_t start, int64_t length, IProgressSink* progress);
    std::string FadeOutFragment(AudioDocument* document, int64_t start, int64_t length, IProgressSink* progress);
    // With autoDetect the range is measured and raised so its loudest peak reaches full scale.
    std::string NormalizeFragment(AudioDocument* document, int64_t start, int64_t length, int gainDb,
                                  bool autoDetect, IProgressSink* progress);
    // How far the range can be raised (dB) before its loudest peak reaches full scale; none for an
    // invalid range or one that cannot be measured.
    std::optional<int> DetectGainForFragment(AudioDocument* document, int64_t start, int64_t length);

private:
    enum class Operation { FadeIn, FadeOut, Normalize };
    std::string Apply(Operation operation, AudioDocument* document, int64_t start, int64_t length,
                      int gainDb, bool autoDetect, IProgressSink* progress);
    // The range written to a new "CZG" file; empty when it could not be written.
    std::string SaveFragment(AudioDocument& document, int64_t start, int64_t length, IProgressSink* progress);

    SourceRegistry& m_registry;
    OutputWriter& m_writer;
    IPromptSink& m_prompt;
};
