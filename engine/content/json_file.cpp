/*
 * Reads JSON from text or from a file within the bounds of content_limits::kJson. Both ways end in
 * ValueOrThrow, which turns a reported fault into a ContentError, so they fail alike. DescribeJson
 * puts a value's type into words.
 */
#include "engine/content/json_file.h"

#include "engine/content/content_error.h"
#include "engine/content/content_limits.h"

namespace engine {

namespace {

nlohmann::json ValueOrThrow(JsonReadResult read, const std::string& file) {
  if (!read.fault) return std::move(read.value);
  const JsonFault& fault = *read.fault;
  // Without a field, the position takes its place in the error; with both, the position follows
  // the reason in brackets.
  if (fault.field.empty()) throw ContentError(file, fault.position, fault.reason);
  throw ContentError(
      file, fault.field,
      fault.position.empty() ? fault.reason : fault.reason + " (" + fault.position + ")");
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, const std::string& file) {
  return ValueOrThrow(ReadBoundedJson(text, content_limits::kJson), file);
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& file) {
  std::error_code ec;
  // With `ec` given, a failed look-up returns false and does not throw, so a folder or an
  // unreachable path also ends as "no such file".
  if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(file, "", "no such file");
  return ValueOrThrow(ReadBoundedJsonFile(path, content_limits::kJson), file);
}

std::string DescribeJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      // The number is the element count: three elements give "an array of 3".
      return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

}  // namespace engine
