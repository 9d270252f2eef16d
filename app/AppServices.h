#pragma once
// The program-wide editing services the application object owns and the main window works with:
// the open sources and documents, the output writer, the private clipboard and the editing, gain
// and silence helpers. Declared in the order they depend on one another; the documents go before
// the sources they read.
#include "app/WxSinks.h"
#include "editing/ClipboardFile.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/FragmentGain.h"
#include "editing/SourceRegistry.h"
#include "formats/OutputWriter.h"
#include "formats/SilenceGenerator.h"

struct AppServices {
    AppServices()
        : sources(prompt), writer(sources, prompt), documents(sources), editing(sources, writer, clipboard),
          gain(sources, writer, prompt) {}
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Engine messages: "Message" boxes centred on the screen.
    WxPromptSink prompt;
    SourceRegistry sources;
    OutputWriter writer;
    ClipboardFile clipboard;
    DocumentSet documents;
    DocumentEditing editing;
    FragmentGain gain;
    SilenceGenerator silence;
};
