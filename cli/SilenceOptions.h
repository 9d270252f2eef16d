#pragma once
// The silence-detection options shared by split --silence, split --snap-to-silence and
// remove-silence.
#include "editing/SilenceDetector.h"

#include <optional>
#include <string>

class CliArgs;

// A finite decimal number, as strtod reads it, filling the whole text.
bool ParseNumber(const std::string& text, double& value);
// --threshold DB (below 0), --min-silence MS, --min-sound MS, each optional; none (with the reason
// in error) when a value is not a usable number.
std::optional<SilenceParams> ParseSilenceOptions(const CliArgs& args, std::string& error);
