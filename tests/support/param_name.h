#pragma once
// Readable names for parameterised cases whose parameter is a plain record: gtest would print
// its bytes. ParamName turns any text into a test name (letters and digits, the rest '_').

#include <cctype>
#include <string>
#include <string_view>

namespace evac::test {

inline std::string ParamName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

}  // namespace evac::test
