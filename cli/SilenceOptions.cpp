/*
 * Reads the three silence-detection options into a SilenceParams whose own defaults stay for any
 * option not given, and stops at the first unusable value with a message for the caller.
 */
#include "cli/SilenceOptions.h"
#include "cli/CliArgs.h"
#include "formats/MessageCatalogues.h"

#include <cmath>
#include <cstdlib>

bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod skips leading spaces, so " -40" passes, while "-40dB" stops at 'd' and fails; "inf"
    // and "nan" parse but are rejected as not finite.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

std::optional<SilenceParams> ParseSilenceOptions(const CliArgs& args, std::string& error) {
    SilenceParams params;
    if (auto v = args.Value("--threshold"); v && (!ParseNumber(*v, params.thresholdDb) || params.thresholdDb >= 0)) {
        error = Tr("--threshold needs a level in dB below 0");
        return std::nullopt;
    }
    if (auto v = args.Value("--min-silence"); v && (!ParseNumber(*v, params.minSilenceMs) || params.minSilenceMs < 0)) {
        error = Tr("--min-silence needs a duration in ms");
        return std::nullopt;
    }
    if (auto v = args.Value("--min-sound"); v && (!ParseNumber(*v, params.minSoundMs) || params.minSoundMs < 0)) {
        error = Tr("--min-sound needs a duration in ms");
        return std::nullopt;
    }
    return params;
}
