#pragma once
// The program's private clipboard: a temporary audio file written by Copy. Every paste opens its
// own copy of it, so pasted sources never share a file with the clipboard or with each other.
#include <string>

class ClipboardFile {
public:
    ClipboardFile() = default;
    // Deletes the current clipboard file.
    ~ClipboardFile() { Clear(); }
    ClipboardFile(const ClipboardFile&) = delete;
    ClipboardFile& operator=(const ClipboardFile&) = delete;

    bool HasData() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // A new "CZC" temporary copy of the clipboard file; empty when there is nothing to copy or
    // the copy failed (no partial copy is left).
    std::string TakeCopy() const;
    // Takes over a written file as the clipboard, deleting the previous one.
    void Set(const std::string& path);
    void Clear();

private:
    std::string m_path;
};
