#include "app/AutostartEntry.h"

#include "app/AtomicFile.h"
#include "app/KeyFileText.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

AutostartEntry::AutostartEntry(std::string path, std::string program)
    : m_path(std::move(path)), m_program(std::move(program)) {}

bool AutostartEntry::Exists() const {
    struct stat info;
    return ::stat(m_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string AutostartEntry::ExecValue() const {
    // A desktop entry's Exec value is a command line read twice: first as a string value (where
    // backslash escapes apply), then as quoted arguments (where ", `, $ and \ need a backslash and
    // % starts a field code). Escaping for both keeps any path one argument naming exactly that
    // file, whatever characters it holds.
    std::string quoted = "\"";
    for (char c : m_program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    quoted += "\" -s";
    return EscapeKeyFileValue(quoted);
}

bool AutostartEntry::Create() const {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Cadenzo\n"
                       "Comment=Cut, join and record MP3 and WAV files without loss\n"
                       "Exec=" + ExecValue() + "\n"
                       "Icon=cadenzo\n"
                       "Terminal=false\n";
    return ReplaceFileAtomically(m_path, text, 0644);
}

bool AutostartEntry::Remove() const {
    return std::remove(m_path.c_str()) == 0 || errno == ENOENT;
}
