#include "cli/Json.h"

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence starting at i, or 0.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned min;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above, and the continuation bytes 0x80–0xBF, never start
    // a sequence. `min` is the smallest code point allowed for each length, used to reject
    // overlong forms.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; min = 0x10000; }
    else return 0;
    if (i + n > s.size())
        return 0;
    // The mask keeps the lead byte's payload bits: 0x3F >> 1 = 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    unsigned code = c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // This rejects overlong forms, values above U+10FFFF and surrogates. For example, E0 80 80
    // decodes to 0, which is below 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8Length(text, i);
            if (n == 0) {
                out += "\\ufffd";
                // Only the bad byte is consumed, so the next byte is tried again as a possible
                // start.
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out + "\"";
}
