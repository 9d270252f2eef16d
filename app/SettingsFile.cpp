/*
 * Keeps named settings as an ordered list of name and text pairs under one "[Cadenzo]" header,
 * with numbers stored as decimal text and parsed only when read. Load rebuilds the list from a
 * file through WriteText, the Read and Write methods work on the list in memory, and Store writes
 * the whole list back in one atomic replacement.
 */
#include "app/SettingsFile.h"

#include "app/AtomicFile.h"
#include "app/KeyFileText.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kSection = "[Cadenzo]";
constexpr std::streamoff kMaxFileSize = 1 << 20;

// Strips spaces and tabs from both ends only: "  a b\t" gives "a b", and text of blanks alone
// gives an empty string.
std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

bool SettingsFile::Load(const std::string& path) {
    m_values.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Settings take a few hundred bytes; anything far larger is not a settings file.
    in.seekg(0, std::ios::end);
    if (!in || in.tellg() > kMaxFileSize)
        return false;
    in.seekg(0);
    std::stringstream content;
    content << in.rdbuf();
    if (in.bad())
        return false;
    std::string line;
    bool inSection = false;
    while (std::getline(content, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Every header changes the section, so only lines after "[Cadenzo]" count, with blanks
            // around it allowed, until the next header; a second [Cadenzo] section is read as
            // well.
            inSection = Trim(line) == kSection;
            continue;
        }
        auto equals = line.find('=');
        // An empty line has no '=', so the test of equals comes before front() and front() is
        // never read on an empty line.
        if (!inSection || equals == std::string::npos || line.front() == '#' || line.front() == ';')
            continue;
        std::string name = Trim(line.substr(0, equals));
        // Because this goes through WriteText, a name repeated in the file keeps its first
        // position and takes its last value.
        if (!name.empty())
            WriteText(name, UnescapeKeyFileValue(line.substr(equals + 1)));
    }
    return true;
}

const std::string* SettingsFile::Find(const std::string& name) const {
    for (const auto& [key, value] : m_values)
        if (key == name)
            return &value;
    return nullptr;
}

bool SettingsFile::ReadText(const std::string& name, std::string* value) const {
    const std::string* stored = Find(name);
    if (!stored)
        return false;
    *value = *stored;
    return true;
}

bool SettingsFile::ReadNumber(const std::string& name, int32_t* value) const {
    const std::string* stored = Find(name);
    if (!stored)
        return false;
    std::string text = Trim(*stored);
    int32_t number = 0;
    // from_chars takes only an optional minus sign and digits. "42" reads as 42, but "42x" stops
    // early and "3000000000" overflows int32_t, and both fail the read.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    *value = number;
    return true;
}

void SettingsFile::WriteText(const std::string& name, const std::string& value) {
    for (auto& [key, stored] : m_values)
        if (key == name) {
            stored = value;
            return;
        }
    m_values.emplace_back(name, value);
}

void SettingsFile::WriteNumber(const std::string& name, int32_t value) {
    WriteText(name, std::to_string(value));
}

bool SettingsFile::Store(const std::string& path) const {
    std::string text = std::string(kSection) + "\n";
    for (const auto& [key, value] : m_values)
        text += key + "=" + EscapeKeyFileValue(value) + "\n";
    // Mode 0600 gives read and write access to the file's owner only.
    return ReplaceFileAtomically(path, text, 0600);
}
