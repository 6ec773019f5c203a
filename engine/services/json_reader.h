#pragma once
// The one way in for JSON that comes from outside the program: stored settings, the saved
// progress, every content document. The text is bounded in size and nesting before any value is
// built, the library's parser is driven without recursion, and every fault (bad syntax, a number
// beyond a double, nesting too deep, a file too large) comes back as a value naming where it is,
// never as an exception. Values read this way are shallow enough for the recursive parts of the
// library (copies, comparisons, writing) to handle them.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  size_t maxBytes;  // the longest text accepted
  size_t maxDepth;  // arrays and objects inside each other; a scalar alone is depth 0
};

struct JsonFault {
  std::string field;     // where in the document: "runners[3].position[0]"; empty at the top
  std::string position;  // "line 4, column 12"; empty when the fault has no one place
  std::string reason;    // "syntax error while parsing value - ..."; valid UTF-8

  // "runners[3].position[0] (line 4, column 12): reason", leaving out what is unknown.
  std::string Describe() const;
};

struct JsonReadResult {
  nlohmann::json value;  // null when there is a fault
  std::optional<JsonFault> fault;
};

JsonReadResult ReadBoundedJson(std::string_view text, const JsonLimits& limits);
// The same for a file's text, refused before it is read whole when it is larger than the limit.
JsonReadResult ReadBoundedJsonFile(const std::filesystem::path& path, const JsonLimits& limits);

// A JSON number as a float; nothing when it lies beyond the float range (or is no number), so
// that a large double never quietly becomes infinite.
std::optional<float> FloatOf(const nlohmann::json& number);

// Compact JSON text in which strings that are not valid UTF-8 have U+FFFD for the bad bytes:
// writing never fails.
std::string WriteJson(const nlohmann::json& value);
std::string WriteJson(const nlohmann::ordered_json& value);

}  // namespace engine
