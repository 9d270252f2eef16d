#pragma once
// How the engine speaks to the user: an error text (shown in a box captioned "Message" by the GUI,
// written to standard error by the batch tool) and a yes/no question.
#include <string>

class IPromptSink {
public:
    virtual ~IPromptSink() = default;
    virtual void ShowError(const std::string& text) = 0;
    // Returns true for "Yes".
    virtual bool AskYesNo(const std::string& question) = 0;
};
