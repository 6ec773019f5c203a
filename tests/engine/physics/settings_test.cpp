/*
 * Checks how a JSON object becomes PhysicsSettings and how a wrong one is refused. Text goes
 * through ParsePhysicsSettings, and the result is queried by layer name, layer index and bit mask;
 * broken sections must throw a PhysicsSettingsError whose whole message is compared. The last test
 * takes the same path from the project file on disk through PhysicsSettingsFromProject, so an edit
 * of the game's content can fail it as well as an edit of the parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/physics_settings.h"

using engine::PhysicsSettings;
using nlohmann::json;

namespace {

TEST(PhysicsSettingsTest, ReadsEveryMember) {
  const auto settings = engine::ParsePhysicsSettings(json::parse(R"({
    "gravity": [0, -20, 1],
    "queriesHitTriggers": true,
    "layers": {"3": "NoRays", "8": "Zombie", "9": "Civilian"},
    "ignore": [["Zombie", "Zombie"], [9, "Civilian", "their touch changes nothing"]],
    "raycastIgnore": ["NoRays"]
  })"));
  EXPECT_EQ(settings.gravity, glm::vec3(0, -20, 1));
  EXPECT_TRUE(settings.queriesHitTriggers);
  EXPECT_EQ(settings.LayerIndex("Zombie"), 8);
  // Layer 0 answers to "Default" although the JSON above does not name it.
  EXPECT_EQ(settings.LayerIndex("Default"), 0);
  EXPECT_EQ(settings.LayerIndex("Nobody"), std::nullopt);
  EXPECT_FALSE(settings.Collides(8, 8));
  // The pair [9, "Civilian", ...] gives one layer by index and by name, so both forms must resolve
  // to 9 for this to be false.
  EXPECT_FALSE(settings.Collides(9, 9));
  EXPECT_TRUE(settings.Collides(8, 9));
  EXPECT_TRUE(settings.Collides(9, 8));
  // The mask starts from all layers and loses bit 3, the index of "NoRays".
  EXPECT_EQ(settings.defaultRaycastMask, engine::kAllLayers & ~engine::LayerBit(3));
  EXPECT_EQ(settings.Mask({"Zombie", "Civilian"}), engine::LayerBit(8) | engine::LayerBit(9));
  // A misspelt name throws; an empty mask would quietly match nothing.
  EXPECT_THROW(settings.Mask({"Zombi"}), engine::PhysicsSettingsError);
}

TEST(PhysicsSettingsTest, MissingMembersKeepTheDefaults) {
  const auto settings = engine::ParsePhysicsSettings(json::object());
  EXPECT_EQ(settings.gravity, glm::vec3(0, -9.81f, 0));
  EXPECT_FALSE(settings.queriesHitTriggers);
  EXPECT_TRUE(settings.Collides(3, 30));
  EXPECT_EQ(settings.defaultRaycastMask, engine::kAllLayers);
  // A project that holds only other members yields the defaults, not an error.
  EXPECT_EQ(engine::PhysicsSettingsFromProject(json{{"canvas", 1}}).gravity, settings.gravity);
}

TEST(PhysicsSettingsTest, BadSectionsNameTheMember) {
  // The text must be valid JSON: a parse error is not a PhysicsSettingsError and would escape the
  // catch below.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"([])", "physics: expected an object"},
      {R"({"gravity": [0, -9.81]})", "physics.gravity: expected an array of 3 numbers"},
      {R"({"gravity": [0, "down", 0]})", "physics.gravity[1]: expected a finite number"},
      {R"({"queriesHitTriggers": 1})", "physics.queriesHitTriggers: expected true or false"},
      {R"({"layers": {"32": "Far"}})",
       "physics.layers.32: a layer index must be a whole number in 0-31"},
      {R"({"layers": {"x": "Far"}})",
       "physics.layers.x: a layer index must be a whole number in 0-31"},
      {R"({"layers": {"3": ""}})", "physics.layers.3: expected a non-empty name"},
      {R"({"layers": {"3": "Same", "4": "Same"}})",
       "physics.layers: the name \"Same\" is given to layers 3 and 4"},
      {R"({"ignore": [["Default"]]})",
       "physics.ignore[0]: expected a pair of layers, and optionally why they never touch"},
      {R"({"ignore": [[0, 0, 1]]})", "physics.ignore[0][2]: expected the reason as text"},
      {R"({"ignore": [["Default", "Zombi"]]})", "physics.ignore[0][1]: unknown layer \"Zombi\""},
      {R"({"ignore": [[0, 40]]})", "physics.ignore[0][1]: layer 40 is not in 0-31"},
      {R"({"raycastIgnore": [true]})", "physics.raycastIgnore[0]: expected a layer name or index"},
      {R"({"gravty": [0, 0, 0]})", "physics.gravty: unknown member"},
  };
  for (const Case& c : cases) {
    try {
      engine::ParsePhysicsSettings(json::parse(c.text));
      // Reached only when nothing was thrown; without it an accepted bad section would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const engine::PhysicsSettingsError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(PhysicsSettingsTest, TheProjectFileHoldsAValidSection) {
  std::ifstream file(std::string(EVAC_SOURCE_DIR) + "/content/project.json");
  // Stops here, since parsing an unopened stream would throw and hide the cause.
  ASSERT_TRUE(file) << "content/project.json is missing";
  const auto settings = engine::PhysicsSettingsFromProject(json::parse(file));
  EXPECT_EQ(settings.LayerIndex("Zombie"), 8);
  EXPECT_EQ(settings.LayerIndex("Civilian"), 9);
  // What the game's contacts need: catches, rescues of waiting civilians (on Default), triggers,
  // props and the course (Default). Runners of one kind never touch.
  EXPECT_TRUE(settings.Collides(8, 9));
  EXPECT_TRUE(settings.Collides(9, 0));
  EXPECT_TRUE(settings.Collides(8, 0));
  EXPECT_TRUE(settings.Collides(0, 0));
  EXPECT_FALSE(settings.Collides(8, 8));
  EXPECT_FALSE(settings.Collides(9, 9));
}

}  // namespace
