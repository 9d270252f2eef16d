#pragma once
// The desktop's autostart entry that starts the program silently when the user logs in. Its
// presence is what "run at start-up" means; its contents are never compared.
#include <string>

class AutostartEntry {
public:
    // path: the entry file ($XDG_CONFIG_HOME/autostart/cadenzo.desktop for the real user);
    // program: the full path of the program the entry starts.
    AutostartEntry(std::string path, std::string program);

    bool Exists() const;
    // Writes the entry, starting the program with "-s"; false when it cannot be written.
    bool Create() const;
    // Removes the entry file, leaving its folder; true when no entry is left.
    bool Remove() const;
    // The Exec line's value: the program's path quoted for a desktop entry, then " -s".
    std::string ExecValue() const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_program;
};
