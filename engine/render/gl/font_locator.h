#pragma once
// Where the UI font comes from: the file named by the environment variable EVAC_FONT, else by the
// stored setting "ui.font", else DejaVu Sans Bold found under the system's font folders. A named
// file that does not exist, or is no font, is a warning and the search goes on to the default
// font; with no font at all (an error) the game still runs, without texts.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/sdf_font.h"
#include "engine/services/log.h"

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
  std::vector<std::filesystem::path> candidates;  // existing files, in the order to try them
  std::vector<std::string> warnings;              // a named file that is not there
  std::vector<std::string> errors;                // no font anywhere
};

FontLookup LocateUiFont(const FontSearch& search);

// The first candidate that loads as a font. A named font that is missing or fails to load is a
// warning line; having none at all is an error line, and null.
std::unique_ptr<SdfFont> OpenUiFont(const FontSearch& search, Log& log);

// The search as this process sees it: its environment and the given stored setting.
FontSearch DefaultFontSearch(std::string setting);

}  // namespace engine
