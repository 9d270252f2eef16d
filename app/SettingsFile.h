#pragma once
// The per-user settings file: named values in one "[Cadenzo]" section of an INI file, each either
// a text or a 32-bit number. Reading is typed like a registry key's values: a number is read only
// from a value that holds a decimal integer, so any other text fails the read as a value of the
// wrong type would.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SettingsFile {
public:
    // Reads the file; false when it cannot be read, in which case it holds no values. Lines that
    // are not "name=value" inside the section are skipped, so a damaged file yields what is intact.
    bool Load(const std::string& path);

    bool ReadText(const std::string& name, std::string* value) const;
    bool ReadNumber(const std::string& name, int32_t* value) const;

    // Values are written in the order of these calls; writing a name again replaces its value.
    void WriteText(const std::string& name, const std::string& value);
    void WriteNumber(const std::string& name, int32_t value);

    // Replaces the file at path atomically with the values held; true when it was written.
    bool Store(const std::string& path) const;

private:
    const std::string* Find(const std::string& name) const;
    std::vector<std::pair<std::string, std::string>> m_values;
};
