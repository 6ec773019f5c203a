#pragma once
// What the command line asks of a run of the game.

#include <filesystem>
#include <optional>
#include <string>

namespace evac {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // quit normally after this much real (or simulated) time
  unsigned seed = 1;
  std::filesystem::path dataDir;     // prefs.json, analytics.jsonl, evac.log
  std::filesystem::path contentDir;  // the game's content folder
  int width = 540;
  int height = 960;
  std::filesystem::path script;      // input script
  std::string trace;                 // "-" for standard output
  bool autoplay = false;             // the built-in player
  std::filesystem::path screenshot;  // PNG of the last frame
};

// Parses the command line. Returns the options, or the exit code when the run should stop here
// (0 after --help, 2 after a usage error, with the message already printed).
struct ParseResult {
  std::optional<Options> options;
  int exitCode = 0;
};
ParseResult ParseCommandLine(int argc, const char* const* argv);

std::filesystem::path DefaultDataDir();
std::filesystem::path DefaultContentDir(const char* argv0);

}  // namespace evac
