#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/boot/systems.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/document.h"
#include "engine/content/json_file.h"
#include "engine/loop/engine.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_folder.h"
#include "main/game_boot.h"

namespace evac::fuzz {

namespace fs = std::filesystem;

namespace {

// The game's content, booted once, but for the entry object: frames then run nothing of the game.
engine::Engine& ContentWorld() {
  static const ScratchFolder scratch("content");  // made first, so removed after the engine
  static std::unique_ptr<engine::Engine> engine = [] {
    const fs::path copy = scratch.Path() / "content";
    fs::copy(EVAC_DEFAULT_CONTENT_DIR, copy, fs::copy_options::recursive);
    nlohmann::json main = engine::ReadJsonFile(copy / "Scenes/Main.json", "Scenes/Main.json");
    auto& objects = main["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it) {
      if ((*it)["name"] == "EnterPoint") {
        objects.erase(it);
        break;
      }
    }
    std::ofstream(copy / "Scenes/Main.json") << main.dump();
    auto booted = std::make_unique<engine::Engine>(engine::EngineOptions{});  // headless
    engine::CreateSystems(*booted);
    BootGame(*booted, copy);
    return booted;
  }();
  return *engine;
}

}  // namespace

int ContentDocument(const uint8_t* data, size_t size) {
  engine::Engine& engine = ContentWorld();
  auto& content = engine.GetSystem<engine::ContentSystem>();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json json = engine::ParseJson(text, "Scenes/Fuzz.json");
    const bool isScene = json.is_object() && json.contains("objects");
    const auto kind = isScene ? engine::Document::Kind::Scene : engine::Document::Kind::Template;
    const engine::Document document =
        engine::CompileDocument(json, kind, "Fuzz", "Scenes/Fuzz.json", content.Registry());
    content.CheckScene(document);  // builds every object and field, then destroys them
  } catch (const engine::ContentError&) {
    // Bad content, named: what should happen.
  }
  engine.RunFrame();  // frees what was destroyed
  return 0;
}

}  // namespace evac::fuzz
