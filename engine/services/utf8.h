#pragma once
// Text from outside (file contents, paths, names in scripts) may hold bytes that are not UTF-8.
// Whatever writes it as JSON or shows it to a person takes the valid form below.

#include <string>
#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view text);

// `text` with every byte that does not start or continue a well-formed UTF-8 sequence (stray
// continuation bytes, overlong forms, surrogates, code points past U+10FFFF, cut sequences)
// replaced by U+FFFD. Valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
