// Reads the #include lines of the whole tree and checks that every one points down the layer
// order below (or sideways, within a layer), and that the engine's private backends are included
// only by their own module. The same order is written in README.md's layout section.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom first, numbered from 1 as in README.md. A file may include its own layer and those
// below it, never one above.
const std::vector<std::vector<std::string>> kLayers = {
    {"engine/loop", "engine/scene", "engine/async", "engine/time", "engine/services"},
    {"engine/content", "engine/input", "engine/audio"},
    {"engine/anim", "engine/fx", "engine/nav", "engine/physics", "engine/render", "engine/ui"},
    {"engine/platform/sdl", "engine/render/gl"},
    {"engine/boot"},
    {"core"},
    {"app"},
    {"runner", "shooting", "camera", "extras"},
    {"props", "ui"},
    {"level"},
    {"flow"},
    {"autoplay"},
    {"app/root"},
    {"main"},
    {"fuzz"},
    {"bench", "tests"},
};

// Backends private to one module: only that module, the tests and the benchmarks include them.
struct PrivateFolder {
  std::string folder;
  std::string owner;
};
const std::vector<PrivateFolder> kPrivate = {
    {"engine/nav/detour", "engine/nav"},
    {"engine/physics/bullet", "engine/physics"},
};

const fs::path kRoot = EVAC_SOURCE_DIR;

bool Under(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The folder of the layer table that holds `path` (the deepest that matches), and its layer.
struct Place {
  std::string folder;
  size_t layer;
};
std::optional<Place> PlaceOf(const std::string& path) {
  std::optional<Place> best;
  for (size_t layer = 0; layer < kLayers.size(); ++layer) {
    for (const std::string& folder : kLayers[layer]) {
      if (Under(path, folder) && (!best || folder.size() > best->folder.size())) {
        best = Place{folder, layer};
      }
    }
  }
  return best;
}

struct Include {
  std::string from;  // relative to the source root
  std::string to;
  int line;
};

// The quoted name of an `#include "..."` line, or nothing.
std::optional<std::string> QuotedInclude(std::string_view line) {
  auto skipSpace = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpace();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipSpace();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipSpace();
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const size_t end = line.find('"');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

// The tree's own includes ("folder/file.h" that exists under the root), skipping build folders.
std::vector<Include> ReadIncludes() {
  std::vector<Include> found;
  for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string from = fs::relative(it->path(), kRoot).generic_string();
    std::ifstream in(it->path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      const std::optional<std::string> to = QuotedInclude(text);
      if (to && to->find('/') != std::string::npos && fs::exists(kRoot / *to)) {
        found.push_back({from, *to, line});
      }
    }
  }
  return found;
}

std::string Where(const Include& include) {
  return include.from + ":" + std::to_string(include.line) + " includes " + include.to;
}

TEST(IncludeDirectionTest, EveryIncludePointsDownTheLayers) {
  const std::vector<Include> includes = ReadIncludes();
  ASSERT_GT(includes.size(), 100u) << "the tree was not found at " << kRoot;
  for (const Include& include : includes) {
    const auto from = PlaceOf(include.from);
    const auto to = PlaceOf(include.to);
    if (!from) {
      ADD_FAILURE() << include.from << " lies in a folder the layer order does not name";
      continue;
    }
    if (!to) {
      ADD_FAILURE() << Where(include) << ", in a folder the layer order does not name";
      continue;
    }
    EXPECT_LE(to->layer, from->layer)
        << Where(include) << ": upward, from " << from->folder << " (layer " << from->layer + 1
        << ") to " << to->folder << " (layer " << to->layer + 1 << ")";
  }
}

TEST(IncludeDirectionTest, PrivateBackendsAreIncludedOnlyByTheirModule) {
  for (const Include& include : ReadIncludes()) {
    for (const PrivateFolder& hidden : kPrivate) {
      if (!Under(include.to, hidden.folder)) continue;
      const bool allowed = Under(include.from, hidden.owner) || Under(include.from, "tests") ||
                           Under(include.from, "bench");
      EXPECT_TRUE(allowed) << Where(include) << ", private to " << hidden.owner;
    }
  }
}

}  // namespace
