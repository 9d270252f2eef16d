/*
 * Builds the list of inputs a recording can come from, putting the loopback entry first when it is
 * available, then one entry per line of each device.
 */
#include "recording/CaptureInputs.h"

#include "recording/XPAudioCapture.h"

std::vector<CaptureInput> ListCaptureInputs(IAudioCapture& capture) {
    std::vector<CaptureInput> inputs;
    if (XPAudioCapture::LoopbackAvailable())
        inputs.push_back({kWhatYouHear, {}, {}, true});
    // The listed text joins device and line with " : ", while the fields keep them apart; the
    // order follows the capture's device and line lists.
    for (const std::string& device : capture.GetDeviceNames())
        for (const std::string& line : capture.GetLineNames(device))
            inputs.push_back({device + " : " + line, device, line, false});
    return inputs;
}
