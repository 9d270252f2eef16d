#pragma once
// The silence-detection options shared by split --silence and remove-silence.
#include "editing/SilenceDetector.h"

#include <optional>
#include <string>

class CliArgs;

// --threshold DB (below 0), --min-silence MS, --min-sound MS, each optional; none (with the reason
// in error) when a value is not a usable number.
std::optional<SilenceParams> ParseSilenceOptions(const CliArgs& args, std::string& error);
