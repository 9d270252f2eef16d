#pragma once
// A test fixture with what editing tests on real documents need: a private temporary folder (also
// used as TMPDIR, so working files land there), a source registry, a document set and the output
// writer, with prompts answered "Yes".
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace testsupport {

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture() : tmp(dir.Path().string()) {}

    AudioDocument* Open(const std::string& path) { return OpenDocument(documents, registry, path, nullptr); }

    TempDir dir;
    ScopedTmpdir tmp;
    ConsolePromptSink prompt{nullptr, true};
    SourceRegistry registry{prompt};
    DocumentSet documents{registry};
    OutputWriter writer{registry, prompt};
};

}  // namespace testsupport
