/*
 * Exercises the content system at the level of whole documents: listing a folder, opening the
 * project, fetching parsed JSON, reading it into plain records and finding a component on a
 * template. The tests write files, open the folder and compare results or the full error text.
 * Errors name the document by its path relative to the content folder, so the expected messages
 * don't depend on where the temporary folder lies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/content_error.h"
#include "tests/engine/content/content_fixture.h"

namespace evac::test {
namespace {

// Runs of digits compare by value, so Level2 comes before Level10. Level02b has the same number as
// Level2 but has a letter left over, so it follows. Letters compare with case, which puts level3
// behind every name starting with a capital.
TEST_F(ContentTest, ListsDocumentsInNaturalOrder) {
  for (const char* name : {"Level10", "Level2", "Level1", "level3", "Level02b", "Bonus"}) {
    Write(std::string("Levels/") + name + ".json", "{}");
  }
  // Neither a file without the .json ending nor a document in a subfolder may show up in the
  // listing of Levels.
  Write("Levels/notes.txt", "not a document");
  Write("Levels/Drafts/Level4.json", "{}");
  auto& content = Open();
  EXPECT_THAT(content.ListDocuments("Levels"),
              testing::ElementsAre("Bonus", "Level1", "Level2", "Level02b", "Level10", "level3"));
  EXPECT_THAT(content.ListDocuments("Levels/Drafts"), testing::ElementsAre("Level4"));
  EXPECT_TRUE(content.ListDocuments("Missing").empty());
  // A folder that doesn't exist gives an empty list, but a path that climbs out of the content
  // folder is an error.
  EXPECT_THROW(content.ListDocuments("../elsewhere"), engine::ContentError);
}

TEST(NaturalOrderTest, IsAStrictTotalOrder) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Pairs are tried both ways round to show the order is strict. a01 and a1 have equal numbers, so
  // the padded one goes first; without that tie-break two different names would count as equal.
  // a0010 against a9 compares 10 with 9, not the digits 0 and 9.
  for (const Case& c : {Case{"a2", "a10", true}, Case{"a10", "a2", false}, Case{"a01", "a1", true},
                        Case{"a1", "a01", false}, Case{"a", "a1", true}, Case{"a1", "a", false},
                        Case{"a1b", "a1c", true}, Case{"x", "x", false}, Case{"B", "a", true},
                        Case{"a0010", "a9", false}}) {
    EXPECT_EQ(engine::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
  }
}

TEST_F(ContentTest, KeepsProjectSettingsAndCachesDocuments) {
  Write("project.json", R"({"frameRate": 60, "physics": {"gravity": [0, -9.81, 0]}})");
  Write("Levels/Level1.json", R"({"enemySpeedUp": 1.5})");
  auto& content = Open();
  EXPECT_EQ(content.Project()["frameRate"], 60);
  EXPECT_EQ(content.Project()["physics"]["gravity"][1], -9.81);

  const nlohmann::json& level = content.DataDocument("Levels", "Level1");
  EXPECT_EQ(level["enemySpeedUp"], 1.5);
  // The file now says 9, yet the same address and the old 1.5 come back: a document stays as first
  // read, and references to it stay valid.
  Write("Levels/Level1.json", R"({"enemySpeedUp": 9})");
  EXPECT_EQ(&content.DataDocument("Levels", "Level1"), &level) << "parsed once";
  EXPECT_EQ(level["enemySpeedUp"], 1.5);
}

TEST_F(ContentTest, RefusesUnsafeAndMissingDocuments) {
  Write("secret.json", "{}");
  auto& content = Open();
  // A document name has to be one plain file name: not empty, no dot-dot, and no separator of
  // either kind, whatever the platform.
  for (const char* name : {"../secret", "", "..", "a/b", "a\\b"}) {
    EXPECT_THROW(content.DataDocument("Levels", name), engine::ContentError) << name;
  }
  EXPECT_THROW(content.DataDocument("..", "secret"), engine::ContentError);
  EXPECT_THAT([&] { content.DataDocument("Levels", "Nope"); },
              testing::ThrowsMessage<engine::ContentError>(
                  testing::StrEq("Levels/Nope.json: no such file")));
}

TEST_F(ContentTest, OpenNeedsAFolderWithAProjectObject) {
  // Calls the content system directly, because the fixture's Open would write the project.json
  // whose absence is tested here.
  auto& content = engine_->GetSystem<engine::ContentSystem>();
  EXPECT_THAT([&] { content.Open(Root() / "nowhere"); },
              testing::ThrowsMessage<engine::ContentError>(
                  testing::HasSubstr("the content folder does not exist")));
  EXPECT_THAT([&] { content.Open(Root()); }, testing::ThrowsMessage<engine::ContentError>(
                                                 testing::StrEq("project.json: no such file")));
  Write("project.json", "[]");
  EXPECT_THAT([&] { content.Open(Root()); },
              testing::ThrowsMessage<engine::ContentError>(
                  testing::StrEq("project.json: expected an object, got an array of 0")));
  // Failed attempts leave the system closed, so a later Open can still be tried, as the three
  // calls above do.
  EXPECT_FALSE(content.IsOpen());
}

// A level description: plain records that name templates but no objects.
struct Spawn {
  glm::vec3 position{0.0f};
  // glm's constructor takes w first, so this is the identity; the JSON array puts w last, as in
  // [0, 0, 0, 1].
  glm::quat roatation{1, 0, 0, 0};
  Kind type = Kind::man;
};
struct Level {
  float enemySpeedUp = 1.0f;
  std::vector<Spawn> runners;
  engine::Ref<Skins> view;
};

TEST_F(ContentTest, ReadsDataDocumentsAsRecords) {
  Write("Templates/Runner.json", R"({"components": [{"type": "Skins", "label": "runner"}]})");
  Write("Levels/Level1.json", R"({
    "enemySpeedUp": 0.5,
    "runners": [{"position": [1, 0, 2], "roatation": [0, 0, 0, 1], "type": "zombie"}],
    "view": {"template": "Runner"}
  })");
  // A bare string in a reference field is an object path, which needs a tree to search. The
  // {"template": ...} form in Level1 needs none.
  Write("Levels/Level2.json", R"({"view": "Runner"})");
  auto& content = Open();
  content.Registry()
      .RegisterRecord<Spawn>("Spawn")
      .Field("position", &Spawn::position)
      .Field("roatation", &Spawn::roatation)
      .Field("type", &Spawn::type);
  content.Registry()
      .RegisterRecord<Level>("Level")
      .Field("enemySpeedUp", &Level::enemySpeedUp)
      .Field("runners", &Level::runners)
      .Field("view", &Level::view);

  const Level level = content.ReadRecord<Level>("Levels", "Level1");
  EXPECT_FLOAT_EQ(level.enemySpeedUp, 0.5f);
  ASSERT_EQ(level.runners.size(), 1u);
  EXPECT_EQ(level.runners[0].type, Kind::zombie);
  EXPECT_EQ(level.runners[0].position, glm::vec3(1, 0, 2));
  ASSERT_TRUE(level.view);
  EXPECT_EQ(level.view->label, "runner");
  EXPECT_THAT(
      [&] { content.ReadRecord<Level>("Levels", "Level2"); },
      testing::ThrowsMessage<engine::ContentError>(testing::StrEq(
          "Levels/Level2.json: view: a data document holds no objects to refer to by path")));
}

TEST_F(ContentTest, TemplateComponentNamesWhatIsMissing) {
  Write("Templates/Bare.json", "{}");
  auto& content = Open();
  EXPECT_THAT([&] { content.TemplateComponent<Mover>("Bare"); },
              testing::ThrowsMessage<engine::ContentError>(
                  testing::StrEq("Templates/Bare.json: the template has no Mover on its root")));
}

}  // namespace
}  // namespace evac::test
