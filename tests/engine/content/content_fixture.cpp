/*
 * Sets up content tests on a headless engine: maps the test component types to JSON names, writes
 * documents into a temporary folder and opens it. A test writes its documents, then calls Open,
 * which registers the types before the folder is read.
 */
#include "tests/engine/content/content_fixture.h"

#include <fstream>

namespace evac::test {

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<Kind>("Kind", {{"man", Kind::man}, {"zombie", Kind::zombie}});
  registry.Register<Mover>("Mover")
      .Field("speed", &Mover::speed)
      .Field("kind", &Mover::kind)
      .Field("hand", &Mover::hand);
  registry.Register<Member>("Member")
      .RequiredField("party", &Member::party)
      .Field("delay", &Member::delay);
  registry.Register<Skins>("Skins")
      .Field("skin", &Skins::skin)
      .Field("rider", &Skins::rider)
      .Field("riderMover", &Skins::riderMover)
      .Field("anyMover", &Skins::anyMover)
      .Field("figure", &Skins::figure)
      .Field("tint", &Skins::tint)
      .Custom("label",
              [](Skins& skins, const nlohmann::json& value, const engine::FieldContext& ctx) {
                // size() counts bytes, so a UTF-8 character outside ASCII uses up more than one of
                // the 8.
                std::string text;
                engine::LoadValue(value, ctx, text);
                if (text.size() > 8) ctx.Fail("a label has at most 8 characters");
                skins.label = text;
              });
}

void ContentTest::Write(const std::string& relativePath, const std::string& text) {
  const std::filesystem::path path = dir_.Path() / relativePath;
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of the statement, so the text is flushed before the
  // content system reads it.
  std::ofstream(path, std::ios::trunc) << text;
}

engine::ContentSystem& ContentTest::Open() {
  if (!std::filesystem::exists(dir_.Path() / "project.json"))
    Write("project.json", R"({"frameRate": 60})");
  auto& content = engine_->GetSystem<engine::ContentSystem>();
  // A second Open in one test would register the same names again, which the registry refuses with
  // std::logic_error.
  RegisterTestComponents(content.Registry());
  content.Open(dir_.Path());
  return content;
}

bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace evac::test
