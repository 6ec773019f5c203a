/*
 * Checks how animator controllers are read from JSON, at two levels. AnimatorController::Load is
 * given document text directly and must name the exact field at fault, while the library is given
 * folders and must find, share and check whole files. The first test reads the game's own
 * controllers and guards the names that game code asks for. Error texts are compared word for
 * word, so rewording a loader message means changing it here too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_controller_library.h"
#include "tests/support/headless_engine.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorControllerError;
using engine::AnimatorParameterType;
using evac::test::HeadlessEngine;

// Gives the loader's message, or "(loaded)" when nothing was thrown, so a document accepted by
// mistake shows up as a readable mismatch. Only AnimatorControllerError is caught: text that is
// not valid JSON throws from parse and fails the test instead, so each case must be well-formed
// JSON.
std::string LoadError(const std::string& text) {
  try {
    AnimatorController::Load(nlohmann::json::parse(text), "Test.json");
  } catch (const AnimatorControllerError& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(AnimatorControllerLoad, TheGamesControllersHaveWhatItAsksFor) {
  HeadlessEngine engine;
  auto& library = engine->GetSystem<engine::AnimatorControllerLibrary>();
  library.SetFolder(std::string(EVAC_SOURCE_DIR) + "/content/Animators");
  // Lists what must be present, not all that may be: extra states or parameters in a controller do
  // not fail the test.
  struct Expect {
    const char* name;
    std::vector<std::string> states;
    std::vector<std::pair<std::string, AnimatorParameterType>> parameters;
  };
  const Expect expected[] = {
      {"Runner",
       {"Idle", "Run", "Die", "Eat", "Jump", "Fall"},
       {{"Move", AnimatorParameterType::Float},
        {"Die", AnimatorParameterType::Trigger},
        {"Eat", AnimatorParameterType::Trigger},
        {"Jump", AnimatorParameterType::Trigger},
        {"Fall", AnimatorParameterType::Trigger}}},
      {"Elevator", {"Closed", "Open"}, {{"Open", AnimatorParameterType::Trigger}}},
      {"Helicopter", {"Idle", "FlyAway"}, {{"FlyAway", AnimatorParameterType::Trigger}}},
      {"Gun", {"Fire"}, {}},
  };
  for (const Expect& e : expected) {
    const auto controller = library.Get(e.name);
    // Compares the two returned handles, not their contents, so a second load of the same file
    // would fail here.
    EXPECT_EQ(controller, library.Get(e.name)) << "loaded once and shared";
    // FindState and FindParameter return an index, with a negative one for a name that is not
    // there.
    for (const auto& state : e.states)
      EXPECT_GE(controller->FindState(state), 0) << e.name << " " << state;
    for (const auto& [name, type] : e.parameters) {
      const int index = controller->FindParameter(name);
      // ASSERT and not EXPECT, because the index is used on the next line: -1 cast to size_t would
      // read far outside the parameters.
      ASSERT_GE(index, 0) << e.name << " " << name;
      EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, type)
          << e.name << " " << name;
    }
  }
  EXPECT_TRUE(library.Get("Gun")->states[0].loop);
  // defaultState is an index into states, so it is turned back into a name for the check.
  EXPECT_EQ(library.Get("Elevator")
                ->states[static_cast<size_t>(library.Get("Elevator")->defaultState)]
                .name,
            "Closed");
}

// Every message has the form file, path to the field, fault, with list positions counted from 0:
// the second state named A is reported at states[1].name. Misspelt fields such as "lenght" are
// errors rather than being skipped, and a document that is not an object is reported under the
// path "document".
TEST(AnimatorControllerLoad, BrokenDocumentsNameTheFieldAndTheFault) {
  // Two valid states for the cases whose fault lies elsewhere; transitions between A and B are
  // then valid, and C is a state that does not exist.
  const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"states": [{"name": "A"}]})", "Test.json: name: missing"},
      {R"({"name": "X", "state": []})", "Test.json: state: unknown field"},
      {R"({"name": "X", "states": []})",
       "Test.json: states: a controller needs at least one state"},
      {R"({"name": "X", "states": [{"name": "A", "lenght": 2}]})",
       "Test.json: states[0].lenght: unknown field"},
      {R"({"name": "X", "states": [{"name": "A", "length": 0}]})",
       "Test.json: states[0].length: must be above 0"},
      {R"({"name": "X", "states": [{"name": "A", "loop": "yes"}]})",
       "Test.json: states[0].loop: expected true or false"},
      {R"({"name": "X", "states": [{"name": "A"}, {"name": "A"}]})",
       "Test.json: states[1].name: a second state \"A\""},
      {R"({"name": "X", "defaultState": "C", )" + states + "}",
       "Test.json: defaultState: no state \"C\""},
      {R"({"name": "X", "parameters": [{"name": "P", "type": "double"}], )" + states + "}",
       "Test.json: parameters[0].type: expected \"float\", \"int\", \"bool\" or \"trigger\", not "
       "\"double\""},
      {R"({"name": "X", )" + states +
           R"(, "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
       "Test.json: transitions[0].to: no state \"C\""},
      {R"({"name": "X", )" + states + R"(, "transitions": [{"from": "A", "to": "B"}]})",
       "Test.json: transitions[0]: needs a condition or an exit time"},
      {R"({"name": "X", )" + states +
           R"(, "transitions": [{"from": "Any", "to": "B", "conditions": [{"parameter": "Go"}]}]})",
       "Test.json: transitions[0].conditions[0].parameter: no parameter \"Go\""},
      {R"({"name": "X", "parameters": [{"name": "Move", "type": "float"}], )" + states +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Move", "mode": "equals", "value": 1}]}]})",
       "Test.json: transitions[0].conditions[0].mode: \"equals\" does not apply to parameter "
       "\"Move\""},
      {R"({"name": "X", "parameters": [{"name": "Move", "type": "float"}], )" + states +
           R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Move", "mode": "greater"}]}]})",
       "Test.json: transitions[0].conditions[0].value: missing"},
      {R"({"name": "X", "states": [{"name": "A", "tracks": [{"property": "position", "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0, "value": [0, 1, 0]}]}]}]})",
       "Test.json: states[0].tracks[0].keys[1].time: keys must be in order of time"},
      {R"({"name": "X", "states": [{"name": "A", "tracks": [{"property": "colour", "keys": []}]}]})",
       "Test.json: states[0].tracks[0].property: expected \"position\", \"rotation\" or \"scale\""},
      {R"({"name": "X", "states": [{"name": "A", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]}]})",
       "Test.json: states[0].tracks[0].keys[0].value: expected an array of 3 numbers"},
      {R"([1, 2])", "Test.json: document: expected an object"},
  };
  // The document is printed on failure, since the cases have no names of their own.
  for (const auto& [text, message] : cases) EXPECT_EQ(LoadError(text), message) << text;
}

TEST(AnimatorControllerLibrary, ReportsMissingAndBrokenFiles) {
  HeadlessEngine engine;
  evac::test::TempDir dir;
  // The folder's own name matters: messages show it and the file name, as in Animators/Nope.json,
  // without the temporary path above it.
  const auto folder = dir.Path() / "Animators";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Broken.json") << "{\n  \"name\": \"Broken\",\n  \"states\": [\n}";
  // A valid document whose only fault is that its name differs from its file's name.
  std::ofstream(folder / "Renamed.json") << R"({"name": "Other", "states": [{"name": "A"}]})";
  auto& library = engine->GetSystem<engine::AnimatorControllerLibrary>();
  library.SetFolder(folder);

  // Same idea as LoadError, but through the library, so that finding the file and checking its
  // name are covered as well.
  auto errorOf = [&](const char* name) -> std::string {
    try {
      library.Get(name);
    } catch (const AnimatorControllerError& e) {
      return e.what();
    }
    return "(loaded)";
  };
  EXPECT_EQ(errorOf("Nope"), "Animators/Nope.json: controller: no such controller");
  EXPECT_EQ(errorOf("Renamed"),
            "Animators/Renamed.json: name: \"Other\" does not match the file name");
  const std::string broken = errorOf("Broken");
  // A result of 0 from rfind means the message starts with this text. Only the start and the
  // position are checked, because the words between come from the JSON parser.
  EXPECT_EQ(broken.rfind("Animators/Broken.json: document: ", 0), 0u) << broken;
  EXPECT_NE(broken.find("line 4, column 1"), std::string::npos) << broken;
}

}  // namespace
