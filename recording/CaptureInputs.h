#pragma once
// The inputs a recording can be made from, as the preferences list and the batch tool show them:
// "What You Hear" first when what the computer plays can be recorded, then "DEVICE : LINE" for
// every line of every device.
#include <string>
#include <vector>

class IAudioCapture;

inline constexpr const char* kWhatYouHear = "What You Hear";

struct CaptureInput {
    std::string text;        // as listed
    std::string deviceName;  // empty for "What You Hear"
    std::string lineName;
    bool isStereoMixLine = false;
};

std::vector<CaptureInput> ListCaptureInputs(IAudioCapture& capture);
