/*
 * Finds font files for the UI and opens the first one that loads. LocateUiFont only collects an
 * ordered list of candidates plus messages; OpenUiFont logs those messages and then tries the
 * candidates in turn, returning null when none is left.
 */
#include "engine/render/gl/font_locator.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

fs::path SearchRoot(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return {};
  // Unreadable folders are skipped rather than ending the search.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  // The error_code overload of increment reports failure through `ec` instead of throwing; an
  // error ends the walk of this root, and the caller moves on to the next.
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == kUiFontFileName && IsFile(it->path())) return it->path();
  }
  return {};
}

}  // namespace

FontLookup LocateUiFont(const FontSearch& search) {
  FontLookup lookup;
  const std::pair<const std::string&, std::string> named[] = {
      {search.environment, std::string("the environment variable ") + kUiFontEnvironment},
      {search.setting, std::string("the setting \"") + kUiFontSetting + "\""},
  };
  // The environment variable comes before the setting. A usable file does not stop the loop, so
  // later fonts remain as fallbacks should it fail to load.
  for (const auto& [value, source] : named) {
    if (value.empty()) continue;
    if (IsFile(value)) {
      lookup.candidates.emplace_back(value);
      continue;
    }
    lookup.warnings.push_back("UI font: " + source + " names " + value +
                              ", which is not a font file; trying the next font");
  }
  for (const fs::path& root : search.roots) {
    if (fs::path found = SearchRoot(root); !found.empty()) {
      lookup.candidates.push_back(found);
      return lookup;
    }
  }
  // A named font is enough even when no root holds the default one, so the error below is only for
  // an empty list.
  if (!lookup.candidates.empty()) return lookup;
  std::string roots;
  for (const fs::path& root : search.roots) roots += (roots.empty() ? "" : ", ") + root.string();
  lookup.errors.push_back(std::string("UI font: no ") + kUiFontFileName + " under " + roots +
                          " (install fonts-dejavu-core, or name a .ttf file with " +
                          kUiFontEnvironment + " or the setting \"" + kUiFontSetting +
                          "\"); texts are not drawn");
  return lookup;
}

std::unique_ptr<SdfFont> OpenUiFont(const FontSearch& search, Log& log) {
  const FontLookup lookup = LocateUiFont(search);
  for (const std::string& warning : lookup.warnings) log.Warning(warning);
  for (const std::string& error : lookup.errors) log.Error(error);
  for (const fs::path& candidate : lookup.candidates) {
    try {
      return std::make_unique<SdfFont>(candidate);
    } catch (const std::exception& e) {
      log.Warning(std::string("UI font: ") + e.what() + "; trying the next font");
    }
  }
  // With no candidates at all, LocateUiFont has already supplied an error, logged above.
  if (!lookup.candidates.empty())
    log.Error("UI font: none of the fonts loads; texts are not drawn");
  return nullptr;
}

FontSearch DefaultFontSearch(std::string setting) {
  FontSearch search;
  // getenv returns null for an unset variable, which must not be assigned to a std::string; the
  // field then keeps its default.
  if (const char* value = std::getenv(kUiFontEnvironment)) search.environment = value;
  search.setting = std::move(setting);
  return search;
}

}  // namespace engine
