#pragma once
// Fills a printf pattern, typically a translated message ("Unable to open file \"%s\""), with its
// values into a string. std::string values stand for "%s".
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace textformat_detail {
inline const char* Value(const std::string& text) { return text.c_str(); }
template <typename T>
std::enable_if_t<!std::is_same_v<T, std::string>, T> Value(const T& value) { return value; }
}  // namespace textformat_detail

template <typename... Args>
std::string TextFormat(const char* pattern, const Args&... args) {
    const int length = std::snprintf(nullptr, 0, pattern, textformat_detail::Value(args)...);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, textformat_detail::Value(args)...);
    return std::string(buffer.data(), static_cast<size_t>(length));
}
