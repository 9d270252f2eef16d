#pragma once
// A pre-decoding run: the whole-file peak table of an MP3 source built by four threads. The
// controller's own pre-decoder takes the first quarter of the frames with the shared decoder;
// three extra workers with decoders of their own take the others, and their tables are joined to
// the controller's in order. The caller blocks until the run ends but keeps its user interface
// alive through the progress indicator, which receives the run's 100 units.
#include <cstdint>
#include <string>

class CMP3Info;
class IProgressSink;
class IPromptSink;
class PreDecoderMP3;

// Returns false when the run could not take place: no decoders for the extra workers (the table
// stays empty, nothing is said), or a thread could not be made ("Unable to create a predecode
// thread." through prompt).
bool RunFourWayPreDecoding(PreDecoderMP3& own, const CMP3Info& frames, const std::string& path,
                    int64_t size, IProgressSink* progress, IPromptSink& prompt);
