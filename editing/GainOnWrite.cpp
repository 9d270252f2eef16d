/*
 * Installs on each MP3 source of a document a write patch that shifts every frame's global_gain by
 * the given gains.
 */
#include "editing/GainOnWrite.h"

#include "editing/AudioDocument.h"
#include "editing/GainRamp.h"
#include "editing/Mp3FrameGain.h"
#include "formats/Mp3Controller.h"

bool PatchGainOnWrite(AudioDocument& document, const std::vector<int>& gainsDb) {
    std::vector<Mp3Controller*> sources;
    for (IFormatController* source : document.Sources()) {
        auto* mp3 = dynamic_cast<Mp3Controller*>(source);
        // Returns before any source is patched, so a document with a non-MP3 source keeps all its
        // sources as they were.
        if (!mp3)
            return false;
        sources.push_back(mp3);
    }
    std::vector<int> steps;
    // Each dB value becomes a step count: +6 dB gives a factor of about 1.995, which
    // GainStepsForFactor rounds to 4 steps.
    for (int db : gainsDb)
        if (db != 0)  // as the gain itself: 0 dB leaves the frames alone
            steps.push_back(GainStepsForFactor(GainRamp(db, db).Factor(0, 1)));
    for (Mp3Controller* mp3 : sources)
        mp3->SetWritePatch([steps](uint8_t* frame, size_t size) {
            for (int s : steps)
                ChangeFrameGain(frame, size, s);
        });
    return true;
}
