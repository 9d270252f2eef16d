#pragma once
// Console implementations of the engine's sinks, for the batch tool and the tests.
#include "formats/IProgressSink.h"
#include "formats/IPromptSink.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// Draws a progress bar on a stream when it is a terminal and drawing is wanted; otherwise only
// keeps the value.
class ConsoleProgressSink : public IProgressSink {
public:
    explicit ConsoleProgressSink(int64_t range = 100, FILE* out = stderr, bool draw = true);
    ~ConsoleProgressSink() override;
    int64_t GetValue() const override;
    void SetValue(int64_t value) override;
    void SetRange(int64_t range);

private:
    void Draw();
    mutable std::mutex m_lock;
    int64_t m_value = 0;
    int64_t m_range;
    FILE* m_out;
    bool m_draw;
    int m_lastPercent = -1;
};

// Writes errors to a stream; questions get a fixed answer (the batch tool answers them through
// its options). Every text is also kept, so tests can check what the user was told.
class ConsolePromptSink : public IPromptSink {
public:
    explicit ConsolePromptSink(FILE* out = stderr, bool answer = false);
    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void SetAnswer(bool answer);
    std::vector<std::string> Errors() const;
    std::vector<std::string> Questions() const;

private:
    mutable std::mutex m_lock;
    FILE* m_out;
    bool m_answer;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_questions;
};
