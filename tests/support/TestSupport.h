#pragma once
// Helpers shared by the test programs: a private temporary folder per test and file utilities.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under $TMPDIR (else /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Sets (or, given no value, clears) an environment variable for one test and restores it afterwards.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const char* value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

// Points $TMPDIR somewhere else for one test and restores it afterwards.
class ScopedTmpdir : public ScopedEnvironmentVariable {
public:
    explicit ScopedTmpdir(const std::string& value) : ScopedEnvironmentVariable("TMPDIR", value.c_str()) {}
};

std::vector<uint8_t> ReadAll(const std::string& path);
// The names of the entries of a folder, sorted (to show that nothing was left behind).
std::vector<std::string> ListFolder(const std::filesystem::path& folder);
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
// Path of a fixture in tests/fixtures.
std::string Fixture(const std::string& name);
// Path of a built program (cadenzo-cli, cadenzo) in the build tree.
std::string BuiltProgram(const std::string& name);
// Runs a command through the shell; returns its exit status and fills its standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);
// Starts a program (args[0] is its path) without a shell, its standard output and error going to
// the files given; returns its process id (for kill and wait4), -1 when it cannot be started.
int StartProgram(std::vector<std::string> args, const std::string& outPath = "/dev/null",
                 const std::string& errPath = "/dev/null");

}  // namespace testsupport
