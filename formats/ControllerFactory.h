#pragma once
// Makes the format controller for a format kind, and opens files through the right one.
#include "formats/AudioFileInfo.h"
#include "formats/IFormatController.h"

#include <memory>
#include <string>

class IPromptSink;
class IProgressSink;

// A new, unopened controller for the kind; none for a kind without a controller.
std::unique_ptr<IFormatController> CreateController(FormatKind kind, IPromptSink& prompt);

// Detects the file's format and opens it with a new controller; none when the format is unknown
// or the file does not open as that format.
std::unique_ptr<IFormatController> OpenController(const std::string& path, bool startPreDecoding,
                                                  IPromptSink& prompt, IProgressSink* progress);
