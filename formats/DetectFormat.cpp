/*
 * Decides a file's kind from its first 15 bytes. It falls back to the extension only when those
 * bytes show neither RIFF, an MPEG frame sync nor an ID3 tag.
 */
#include "formats/DetectFormat.h"

#include "formats/ReadOnlyFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

FormatKind DetectFormat(const std::string& path) {
    ReadOnlyFile file(path);
    uint8_t head[15];
    if (!file.IsOpen() || file.ReadAt(head, sizeof head, 0) != static_cast<int64_t>(sizeof head))
        return FormatKind::None;
    if (!std::memcmp(head, "RIFF", 4))
        return !std::memcmp(head + 8, "WAVEfmt", 7) ? FormatKind::Wav : FormatKind::None;
    // 0xFF followed by a byte of 0xE0 or more is the 11-bit MPEG frame sync. A leading ID3 tag
    // also counts as MP3.
    if ((head[0] == 0xFF && head[1] >= 0xE0) || !std::memcmp(head, "ID3", 3))
        return FormatKind::Mp3;

    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, so the file has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return FormatKind::None;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "mp3")
        return FormatKind::Mp3;
    if (extension == "wav" || extension == "wave")
        return FormatKind::Wav;
    return FormatKind::None;
}
