/*
 * Turns script text into a list of timed commands, one line at a time, and stops with an
 * InputScriptError at the first bad line. Each line loses its comment and is split into words; the
 * first is the time, the second picks the command and decides how the rest is read. Loading a file
 * only reads it whole and hands the text to the same parser. The words are views into the text, so
 * just the strings stored in a command are copied.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Runs of spaces and tabs count as one separator, so no empty words come out. The results point
// into the given text and are valid only as long as it is.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads the values of one line and puts the source name and line number in front of every error.
// It refers to the source name without copying it, so it must not outlive that string.
class LineParser {
 public:
  LineParser(const std::string& source, int line) : source_(source), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  int64_t Milliseconds(std::string_view word) const {
    int64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Checking the end position rejects trailing characters: "12ms" and "1.5" both parse a leading
    // number but stop early.
    if (error != std::errc() || end != word.data() + word.size() || value < 0) {
      Fail("'" + std::string(word) + "' is not a time in whole milliseconds");
    }
    return value;
  }

  float Coordinate(std::string_view word) const {
    float value = 0.0f;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts "inf" and "nan" as floats, hence the finiteness check.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
      Fail("'" + std::string(word) + "' is not a pixel coordinate");
    }
    return value;
  }

  void ExpectArguments(const std::vector<std::string_view>& words, size_t count,
                       const char* usage) const {
    // The two extra words are the time and the command itself.
    if (words.size() != count + 2) Fail(std::string("expected '<ms> ") + usage + "'");
  }

 private:
  const std::string& source_;
  int line_;
};

}  // namespace

InputScript ParseInputScript(std::string_view text, const std::string& sourceName) {
  InputScript script;
  script.source = sourceName;
  int lineNumber = 0;
  int64_t previousMs = 0;
  while (!text.empty()) {
    // Blank and comment lines are counted too, so messages match the line numbers in an editor.
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Without a final newline the rest of the text is the last line, and emptying the text ends
    // the loop.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    // Accepts files with CRLF line ends; left in place, the '\r' would become part of the last
    // word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = SplitWords(line);
    if (words.empty()) continue;

    const LineParser parse(sourceName, lineNumber);
    if (words.size() < 2) parse.Fail("expected '<ms> <command> ...'");
    ScriptCommand command;
    command.line = lineNumber;
    command.ms = parse.Milliseconds(words[0]);
    // Equal times are allowed and keep their script order. The player depends on this order, since
    // it stops at the first command that is not due.
    if (command.ms < previousMs) {
      parse.Fail("time " + std::to_string(command.ms) + " is earlier than the line before (" +
                 std::to_string(previousMs) + ")");
    }
    previousMs = command.ms;

    const std::string_view verb = words[1];
    if (verb == "down" || verb == "move" || verb == "tap") {
      parse.ExpectArguments(words, 2, (std::string(verb) + " <x> <y>").c_str());
      command.type = verb == "down"   ? ScriptCommandType::Down
                     : verb == "move" ? ScriptCommandType::Move
                                      : ScriptCommandType::Tap;
      command.position = {parse.Coordinate(words[2]), parse.Coordinate(words[3])};
    } else if (verb == "up" || verb == "quit") {
      parse.ExpectArguments(words, 0, verb == "up" ? "up" : "quit");
      command.type = verb == "up" ? ScriptCommandType::Up : ScriptCommandType::Quit;
    } else if (verb == "press") {
      // The name is the rest of the line, so names with spaces work.
      const size_t at = line.find("press", static_cast<size_t>(verb.data() - line.data()));
      command.objectName = std::string(Trim(line.substr(at + 5)));
      if (command.objectName.empty()) parse.Fail("expected '<ms> press <ObjectName>'");
      command.type = ScriptCommandType::Press;
    } else if (verb == "focus") {
      if (words.size() != 3 || (words[2] != "on" && words[2] != "off")) {
        parse.Fail("expected '<ms> focus on' or '<ms> focus off'");
      }
      command.type = ScriptCommandType::Focus;
      command.foreground = words[2] == "on";
    } else {
      parse.Fail("unknown command '" + std::string(verb) +
                 "' (expected down, move, up, tap, press, focus or quit)");
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

InputScript LoadInputScript(const std::filesystem::path& file) {
  // Binary mode passes the bytes on unchanged; the parser deals with the line ends itself. An
  // empty file gives a script with no commands.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError(file.string() + ": cannot read the input script");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputScriptError(file.string() + ": cannot read the input script");
  return ParseInputScript(text.str(), file.string());
}

}  // namespace engine
