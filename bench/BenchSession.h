#pragma once
// What the benchmarks on documents share: prompts on standard error, the source registry, the
// document set and the output writer, and opening a file into a document as the window does.
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"

#include <cstdio>

struct BenchSession {
    ConsolePromptSink prompt{stderr};
    SourceRegistry registry{prompt};
    DocumentSet documents{registry};
    OutputWriter writer{registry, prompt};

    AudioDocument* Open(const char* path) { return OpenDocument(documents, registry, path, nullptr); }
};
