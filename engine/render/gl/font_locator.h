#pragma once
// Where the UI font comes from: the file named by the environment variable EVAC_FONT, else by the
// stored setting "ui.font", else DejaVu Sans Bold found under the system's font folders. A named
// file that does not exist is reported and the search goes on; with no font at all the game
// still runs, without texts.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

constexpr const char* kUiFontFileName = "DejaVuSans-Bold.ttf";
constexpr const char* kUiFontEnvironment = "EVAC_FONT";
constexpr const char* kUiFontSetting = "ui.font";

struct FontSearch {
  std::string environment;  // the value of EVAC_FONT, empty when unset
  std::string setting;      // the stored setting "ui.font", empty when unset
  std::vector<std::filesystem::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
};

struct FontLookup {
  std::filesystem::path path;       // empty when no font was found
  std::vector<std::string> errors;  // one line per problem met on the way
};

FontLookup LocateUiFont(const FontSearch& search);

// The search as this process sees it: its environment and the given stored setting.
FontSearch DefaultFontSearch(std::string setting);

}  // namespace engine
