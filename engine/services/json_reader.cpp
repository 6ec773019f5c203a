/*
 * Reads JSON text into a value or a fault, within limits on size and depth. The file reader
 * gathers the text in pieces and hands it to the text reader, which runs the library's event
 * parser over a builder. Values go into the container on top of the builder's stack, and a handler
 * returning false ends the parse with the fault already stored. The root or the fault is then
 * moved out, so a builder serves one parse. The remaining functions narrow numbers to float and
 * write values back as text.
 */
#include "engine/services/json_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "engine/services/utf8.h"

namespace engine {

namespace {

using nlohmann::json;

// Line and column (both from 1) of the character at `offset`.
std::string Position(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lineStart = before.rfind('\n');
  // Counted in bytes from the last newline: with a newline at offset 1, the character at offset 4
  // is in column 3. On the first line, offset 0 is column 1.
  const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its own prefix and position.
std::string Reason(const json::exception& error) {
  const std::string what = error.what();
  // The library's bracketed prefix spells it parse_error, so the search with a space skips it;
  // what follows the next colon is kept.
  const size_t start = what.find("parse error");
  const size_t colon = start == std::string::npos ? std::string::npos : what.find(": ", start);
  return ValidUtf8(colon == std::string::npos ? what : what.substr(colon + 2));
}

// Builds the document from the parser's events, with the nesting held in a vector rather than
// on the call stack, and knows at every event where in the document it is.
class BoundedBuilder {
 public:
  // Keeps only a view, so the text must outlive the builder.
  BoundedBuilder(std::string_view text, size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(json::number_integer_t value) { return Add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
  bool string(json::string_t& value) { return Add(std::move(value)); }
  bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }
  bool start_object(size_t) { return Open(json::object()); }
  bool key(json::string_t& name) {
    stack_.back().key = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(size_t position, const std::string& lastToken, const json::exception& error) {
    JsonFault fault;
    // The position counts from 1 and names the last character read.
    fault.position = Position(text_, position > 0 ? position - 1 : 0);
    if (error.id == 406) {  // a number beyond the range of a double
      fault.field = Field();
      fault.reason = "the number " + ValidUtf8(lastToken) + " is out of range";
    } else {
      fault.reason = Reason(error);
    }
    fault_ = std::move(fault);
    return false;
  }

  json TakeRoot() { return std::move(root_); }
  std::optional<JsonFault> TakeFault() { return std::move(fault_); }

 private:
  struct Frame {
    // Points into the parent container. It stays valid because a parent gains no element until the
    // frames above it are closed.
    json* container;
    std::string key;  // of an object: the member being read
  };

  bool Add(json&& value) {
    Put(std::move(value));
    return true;
  }

  json& Put(json&& value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return root_;
    }
    Frame& top = stack_.back();
    if (top.container->is_array()) {
      top.container->push_back(std::move(value));
      return top.container->back();
    }
    // A repeated key lands on the same member, so the last value wins.
    json& member = (*top.container)[top.key];
    member = std::move(value);
    return member;
  }

  bool Open(json&& container) {
    // Checked before the container is stored: with a limit of 2, [[1]] passes and the third
    // bracket of [[[1]]] is refused.
    if (stack_.size() >= maxDepth_) {
      fault_ =
          JsonFault{Field(), "", "nested deeper than " + std::to_string(maxDepth_) + " levels"};
      return false;
    }
    // Put runs before the push, while the parent is still on top.
    stack_.push_back({&Put(std::move(container)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  // "runners[3].position[0]": the value being read now. Deep down, the first steps and "...".
  std::string Field() const {
    constexpr size_t kShownSteps = 12;
    std::string field;
    for (size_t i = 0; i < stack_.size(); ++i) {
      if (i == kShownSteps) {
        field += "...";
        break;
      }
      const Frame& frame = stack_[i];
      if (frame.container->is_array()) {
        // The inner frames sit in the last element; the innermost reads the next one.
        const size_t size = frame.container->size();
        // With three runners complete and a fourth open, the outer array has size 4 and gives [3];
        // its position array, still empty, gives [0].
        field += "[" + std::to_string(i + 1 < stack_.size() ? size - 1 : size) + "]";
      } else {
        if (!field.empty()) field += '.';
        field += frame.key;
      }
    }
    return ValidUtf8(field);
  }

  std::string_view text_;
  size_t maxDepth_;
  json root_;
  std::vector<Frame> stack_;
  std::optional<JsonFault> fault_;
};

std::string SizeText(size_t bytes) {
  // Larger units are used only for exact multiples: 1048576 is 1 MiB, but 1536 stays 1536 bytes.
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

JsonReadResult Faulty(JsonFault fault) { return {nullptr, std::move(fault)}; }

}  // namespace

std::string JsonFault::Describe() const {
  std::string where = field;
  if (!position.empty()) where += where.empty() ? position : " (" + position + ")";
  return where.empty() ? reason : where + ": " + reason;
}

JsonReadResult ReadBoundedJson(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    return Faulty({"", "", "the text is longer than " + SizeText(limits.maxBytes)});
  }
  BoundedBuilder builder(text, limits.maxDepth);
  // The parser also refuses anything but whitespace after the value.
  if (json::sax_parse(text, &builder)) return {builder.TakeRoot(), std::nullopt};
  if (auto fault = builder.TakeFault()) return Faulty(std::move(*fault));
  return Faulty({"", "", "the text cannot be read as JSON"});
}

JsonReadResult ReadBoundedJsonFile(const std::filesystem::path& path, const JsonLimits& limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Faulty({"", "", "the file cannot be opened"});
  // In pieces, so that neither a huge file nor an endless one (a device) is ever held whole.
  std::string text;
  char piece[64 * 1024];
  // A short last piece makes read fail, but gcount still reports its bytes. A file of 70000 bytes
  // comes as 65536 and 4464, and the next read yields 0.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > limits.maxBytes) {
      return Faulty({"", "", "the file is larger than " + SizeText(limits.maxBytes)});
    }
  }
  // Reaching the end sets only the eof and fail bits; bad means a real read error.
  if (in.bad()) return Faulty({"", "", "the file cannot be read"});
  return ReadBoundedJson(text, limits);
}

std::optional<float> FloatOf(const nlohmann::json& number) {
  if (!number.is_number()) return std::nullopt;
  const double value = number.get<double>();
  // Written as a negated test so that NaN, for which the comparison is false, is refused too; 1e39
  // is refused as too large.
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

std::string WriteJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WriteJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
