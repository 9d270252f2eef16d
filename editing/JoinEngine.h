#pragma once
// Joining documents into one new file: a new edit list made of all their fragments in order,
// written once, so MP3 frames are copied unchanged and WAV data is widened to the largest format.
#include <cstdint>
#include <string>
#include <vector>

class AudioDocument;
class DocumentSet;
class IProgressSink;
class IPromptSink;
class OutputWriter;
class SourceRegistry;

// The documents of the ids, in order, that can be joined with the first one; none after telling
// the user why the join cannot be done (no first document, mixed formats, other MPEG versions or
// sample rates).
std::vector<AudioDocument*> CheckJoin(const DocumentSet& documents, const std::vector<int32_t>& ids,
                                      IPromptSink& prompt);

// Writes the documents one after another into path, with the tags of the first source file.
bool JoinDocuments(SourceRegistry& registry, OutputWriter& writer, const std::vector<AudioDocument*>& documents,
                   const std::string& path, IProgressSink* progress);
