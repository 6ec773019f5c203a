/*
 * Turns the arguments into Options, or into an exit code with the message already printed. Default
 * folders are filled in first, so an option that is not given leaves them standing. CLI11 parses
 * and checks each value, then the checks that it does not cover run in the same try block and fail
 * the same way.
 */
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "main/options.h"

namespace evac {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
  // An empty variable counts as unset, here and for HOME; with neither, the folder is relative to
  // the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "evac";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "evac";
  }
  return fs::path(".evac");
}

fs::path DefaultContentDir(const char* argv0) {
  // Next to the executable when installed, else the source tree's content folder.
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
  // Climbs from the executable's folder towards the root, and the nearest content/project.json
  // wins. A bare program name has an empty parent path, which skips the loop.
  for (fs::path dir = base; !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "content" / "project.json")) return dir / "content";
    // The root is its own parent, so the path would never become empty and the loop would not end.
    if (dir == dir.parent_path()) break;
  }
  return fs::path(EVAC_DEFAULT_CONTENT_DIR);
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  Options options;
  options.dataDir = DefaultDataDir();
  options.contentDir = DefaultContentDir(argc > 0 ? argv[0] : "evac");

  CLI::App app{"Evac: lead the crowd to the helicopter, shoot the zombies behind it."};
  app.add_flag("--headless", options.headless, "Run without a window, on the simulated clock");
  double seconds = 0;
  auto* secondsOption = app.add_option("--seconds", seconds, "Quit normally after S seconds");
  app.add_option("--seed", options.seed, "Seed of the shared random source");
  auto* dataDirOption = app.add_option("--data-dir", options.dataDir,
                                       "Folder for stored settings, analytics and the log");
  app.add_option("--content", options.contentDir, "The content folder")
      ->check(CLI::ExistingDirectory);
  std::string size;
  app.add_option("--size", size, "Canvas size in pixels, WxH (default 540x960)");
  app.add_option("--script", options.script, "Input script to play")->check(CLI::ExistingFile);
  app.add_option("--trace", options.trace, "Write the trace as JSON lines to FILE (- for stdout)");
  app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
  app.add_option("--screenshot", options.screenshot, "Write the last frame as PNG");

  ParseResult result;
  // CallForHelp is itself a ParseError, so its handler has to come first, or --help would exit
  // with 2.
  try {
    app.parse(argc, argv);
    // "nan" and "inf" read as numbers: a run of no frame, or one without end, is no request.
    if (*secondsOption && !(std::isfinite(seconds) && seconds >= 0)) {
      throw CLI::ValidationError("--seconds", "expected a finite number of seconds, 0 or more");
    }
    // An empty folder would store the settings nowhere, and the log in the working directory.
    if (*dataDirOption && options.dataDir.empty()) {
      throw CLI::ValidationError("--data-dir", "expected a folder, got an empty path");
    }
    if (!size.empty()) {
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The fourth conversion catches trailing text: "540x960" converts three items, "540x960p"
      // four and "540x" two, so only the first passes.
      if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
          w < 16 || h < 16 || w > 16384 || h > 16384) {
        throw CLI::ValidationError("--size", "expected WxH in pixels, such as 540x960");
      }
      options.width = w;
      options.height = h;
    }
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    std::cerr << "evac: " << e.what() << "\n\n" << app.help();
    result.exitCode = 2;
    return result;
  }
  // Copied only when given, so that --seconds 0 stays distinct from no limit at all.
  if (*secondsOption) options.seconds = seconds;
  result.options = options;
  return result;
}

}  // namespace evac
