#pragma once
// Text as a JSON string literal (quoted and escaped). Bytes that are not valid UTF-8 become
// U+FFFD, so the output is always valid JSON whatever a file name or tag holds.
#include <string>

std::string JsonString(const std::string& text);
