/*
 * Escapes and unescapes values one character at a time, so that unescaping an escaped value gives
 * it back; for example a tab followed by a\b becomes \ta\\b.
 */
#include "app/KeyFileText.h"

std::string EscapeKeyFileValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeKeyFileValue(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}
