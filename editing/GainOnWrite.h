#pragma once
// Constant level changes over a whole MP3 document made while it is written, in the same pass as
// the copy: the global_gain of every frame is patched as it goes to the output, exactly as the
// gain would patch a processed copy (no working file, no second read and write).
#include <vector>

class AudioDocument;

// Makes the document's sources patch every frame they write by the gains (whole dB, applied in
// order, each in steps of 1.5 dB). False, with nothing changed, unless every source is MP3.
bool PatchGainOnWrite(AudioDocument& document, const std::vector<int>& gainsDb);
