#pragma once
// How the engine speaks to the user: an error text (shown in a box captioned "Message" by the GUI,
// written to standard error by the batch tool) and a yes/no question.
//
// Threads: ShowError may be called from any thread (the player, pre-decoding and recording threads
// report through it); an implementation that can only show it on one thread queues it there and
// returns at once. AskYesNo needs an answer before the caller can go on, so it is called only from
// the thread that owns the user interface; a sink asked from another thread answers "No" without
// asking.
#include <string>

class IPromptSink {
public:
    virtual ~IPromptSink() = default;
    virtual void ShowError(const std::string& text) = 0;
    // Returns true for "Yes".
    virtual bool AskYesNo(const std::string& question) = 0;
};
