/*
 * Implements the console progress bar and a prompt sink that records every text and answers
 * questions from a preset value. Every public method takes the object's mutex, so both sinks can
 * be called from several threads. Draw runs under the caller's lock and redraws only when the
 * whole percentage changes, which keeps a fast-moving value from flooding the terminal.
 */
#include "formats/ConsoleSinks.h"

#include <unistd.h>

ConsoleProgressSink::ConsoleProgressSink(int64_t range, FILE* out, bool draw)
    : m_range(range > 0 ? range : 100), m_out(out), m_draw(draw && out && isatty(fileno(out))) {}

ConsoleProgressSink::~ConsoleProgressSink() {
    // Erases the bar only if one was drawn. m_lastPercent starts at -1 and is set only by a real
    // draw.
    if (m_draw && m_lastPercent >= 0) {
        std::fputs("\r\033[K", m_out);
        std::fflush(m_out);
    }
}

int64_t ConsoleProgressSink::GetValue() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_value;
}

void ConsoleProgressSink::SetValue(int64_t value) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_value = value;
    Draw();
}

void ConsoleProgressSink::SetRange(int64_t range) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_range = range > 0 ? range : 100;
    Draw();
}

void ConsoleProgressSink::Draw() {
    if (!m_draw)
        return;
    // Example: value 250 of range 200 is clamped to 200 and shows 100%. Value 50 of range 200
    // shows 25%, which fills 10 of the 40 marks.
    int64_t clamped = m_value < 0 ? 0 : (m_value > m_range ? m_range : m_value);
    int percent = static_cast<int>(clamped * 100 / m_range);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    constexpr int width = 40;
    int filled = percent * width / 100;
    // %.*s prints the first filled characters of the 40-mark string and %*s pads the rest with
    // spaces. The leading \r returns to the line start, so each draw overwrites the previous one.
    std::fprintf(m_out, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", percent);
    std::fflush(m_out);
}

ConsolePromptSink::ConsolePromptSink(FILE* out, bool answer) : m_out(out), m_answer(answer) {}

void ConsolePromptSink::ShowError(const std::string& text) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_errors.push_back(text);
    if (m_out) {
        std::fprintf(m_out, "%s\n", text.c_str());
        std::fflush(m_out);
    }
}

bool ConsolePromptSink::AskYesNo(const std::string& question) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_questions.push_back(question);
    return m_answer;
}

void ConsolePromptSink::SetAnswer(bool answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answer = answer;
}

std::vector<std::string> ConsolePromptSink::Errors() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_errors;
}

std::vector<std::string> ConsolePromptSink::Questions() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_questions;
}
