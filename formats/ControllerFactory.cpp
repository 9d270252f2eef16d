/*
 * Maps a detected format kind to its controller and opens files through it. It returns no
 * controller at all rather than an unopened or failed one.
 */
#include "formats/ControllerFactory.h"

#include "formats/DetectFormat.h"
#include "formats/Mp3Controller.h"
#include "formats/WavParser.h"

std::unique_ptr<IFormatController> CreateController(FormatKind kind, IPromptSink& prompt) {
    switch (kind) {
    case FormatKind::Mp3: return std::make_unique<Mp3Controller>(prompt);
    case FormatKind::Wav: return std::make_unique<WavParser>();
    default: return nullptr;
    }
}

std::unique_ptr<IFormatController> OpenController(const std::string& path, bool startPreDecoding,
                                                  IPromptSink& prompt, IProgressSink* progress) {
    auto controller = CreateController(DetectFormat(path), prompt);
    // A controller whose Open fails is destroyed here, so callers get either an opened controller
    // or none.
    if (controller && !controller->Open(path, startPreDecoding, progress))
        controller.reset();
    return controller;
}
